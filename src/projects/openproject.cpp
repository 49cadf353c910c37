#include "openproject.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/unicodetext.h"
#include "documents/workspace.h"
#include "projects/projectfile.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/commondialog.h"
#include "widgets/prompter.h"

#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

namespace glyphsmith {
namespace {

// Enough lines to see what went wrong without a message taller than the screen.
constexpr qsizetype kMaxListedFailures = 20;

// How many windows a large project opens between two looks at the progress bar.
constexpr int kRunOfWindows = 250;

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString unreadableMessage(const QStringList &errors)
{
    QString text = QStringLiteral("Some macros of the project could not be read; their windows are empty:\n");
    for (qsizetype i = 0; i < errors.size() && i < kMaxListedFailures; ++i)
        text += QLatin1Char('\n') + errors[i];
    if (errors.size() > kMaxListedFailures)
        text += QStringLiteral("\n... and %1 more.").arg(errors.size() - kMaxListedFailures);
    return text;
}

// Asks once for all the macros that are UTF-8 or UTF-16 files, opened as their bytes are,
// and converts them all when the user says so.
void offerUnicodeConversion(const OpenProjectContext &context, const QString &path,
                            const QList<QPointer<frmDocument>> &documents)
{
    QList<std::pair<QPointer<frmDocument>, QByteArray>> conversions;
    qsizetype fitted = 0;
    qsizetype unknown = 0;
    for (const QPointer<frmDocument> &document : documents) {
        if (!document)
            continue;
        UnicodeFileText file = examineUnicodeFile(document->rtfText()->Text());
        fitted += file.fitted;
        unknown += file.unknown;
        conversions.append({document, std::move(file.converted)});
    }
    if (conversions.isEmpty())
        return;
    const QString subject =
        conversions.size() == 1
            ? QStringLiteral("1 macro of \"%1\" is a UTF-8 or UTF-16 file.").arg(displayPath(path))
            : QStringLiteral("%1 macros of \"%2\" are UTF-8 or UTF-16 files.")
                  .arg(conversions.size())
                  .arg(displayPath(path));
    if (!askToConvertUnicode(context.prompter, context.parent, subject, fitted, unknown))
        return;
    for (const auto &[document, bytes] : conversions) {
        if (document)
            document->rtfText()->setText(bytes);
    }
}

} // namespace

bool openMacroProject(const OpenProjectContext &context)
{
    Prompter &prompter = context.prompter;
    // Title and filter stay set: the document Open and Save dialogs show them next.
    CommonDialog &dialog = context.dialog;
    dialog.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Load Macro Project");
    dialog.Filter = QString::fromUtf8(kProjectFilter);
    // The project type comes first in the filter and is the one preselected, whatever
    // index Open or Save left on the shared dialog.
    dialog.FilterIndex = 1;
    if (!prompter.showOpen(context.parent, dialog) || dialog.FileName.isEmpty())
        return false;
    return openMacroProjectFile(context, dialog.FileName);
}

bool openMacroProjectFile(const OpenProjectContext &context, const QString &path)
{
    Prompter &prompter = context.prompter;
    QWidget *const parent = context.parent;
    QListWidget *entries = &context.List2;
    entries->clear();
    const ProjectRead read = readProjectFile(path);
    switch (read.status) {
    case ProjectStatus::CannotRead:
        prompter.message(parent, read.error, Prompter::Icon::Warning);
        return false;
    case ProjectStatus::NotValid:
        prompter.message(parent, QString::fromUtf8(kInvalidProjectMessage));
        return false;
    case ProjectStatus::Ok:
        break;
    }
    const OpenCost cost = estimateOpenCost(read.entries);
    if (cost.memoryBytes > kOpenProjectBudget) {
        prompter.message(
            parent,
            QStringLiteral("\"%1\" names %2 macros of %3 MB in all. Opening them as windows would take "
                           "about %4 MB of memory, more than the %5 MB that Open a Macro Project takes "
                           "for one project, so nothing was opened. Preview a Macro Project shows "
                           "them one at a time.")
                .arg(displayPath(path))
                .arg(read.entries.size())
                .arg(megabytes(cost.fileBytes))
                .arg(megabytes(cost.memoryBytes))
                .arg(megabytes(kOpenProjectBudget)),
            Prompter::Icon::Warning);
        return false;
    }
    if (read.entries.size() > kManyOpenedMacros) {
        const QString count = QString::number(read.entries.size());
        if (!prompter.ask(
                parent,
                QStringLiteral("\"%1\" names %2 macros: this opens %2 windows, which may take a while. "
                               "Open them all?")
                    .arg(displayPath(path), count),
                QStringLiteral("Open %1 Windows").arg(count), QStringLiteral("Cancel")))
            return false;
    }
    entries->addItems(read.entries);

    // A project of more windows than that opens in runs of windows with a progress bar
    // between them, which can stop it; the windows opened until then stay. A smaller
    // one opens in one run, which is quickest.
    const int total = entries->count();
    const bool large = total > kManyOpenedMacros;
    const int run = large ? kRunOfWindows : total;
    std::unique_ptr<QProgressDialog> progress;
    if (large) {
        progress = std::make_unique<QProgressDialog>(
            QStringLiteral("Opening the macros of \"%1\"...").arg(displayPath(path)), QStringLiteral("Stop"),
            0, total, parent);
        progress->setObjectName(QStringLiteral("openProjectProgress"));
        progress->setWindowTitle(QString::fromUtf8(kProgramTitle));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
        progress->setAutoReset(false);
    }
    QStringList unreadable;
    QList<QPointer<frmDocument>> unicodeDocuments;
    for (int from = 0; from < total;) {
        const int to = qMin(total, from + run);
        bool spent = false;
        {
            // No message may show while the batch lives: the captions come back at its end.
            const Workspace::Batch batch(context.workspace);
            for (int i = from; i < to; ++i) {
                const QString entry = entries->item(i)->text();
                frmDocument *document = context.workspace.newDocument();
                if (!document) {
                    spent = true; // the document counter is spent
                    break;
                }
                document->setWindowTitle(entry);
                QByteArray text;
                QString error;
                if (readDocumentFile(entry, &text, &error)) {
                    document->rtfText()->setText(text);
                    if (unicodefile::detect(text) != unicodefile::Form::None)
                        unicodeDocuments.append(document);
                } else {
                    unreadable.append(error);
                }
            }
        }
        from = to;
        if (spent)
            break;
        if (progress) {
            progress->setValue(from); // shows the bar once it has taken a while, and takes a Stop
            if (progress->wasCanceled())
                break;
        }
    }
    progress.reset();
    offerUnicodeConversion(context, path, unicodeDocuments);
    if (!unreadable.isEmpty())
        prompter.message(parent, unreadableMessage(unreadable), Prompter::Icon::Warning);
    return true;
}

} // namespace glyphsmith
