#include "openproject.h"

#include "app/frmmain.h"
#include "app/prompter.h"
#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/frmdocument.h"
#include "projects/projectfile.h"
#include "text/fileio.h"
#include "text/programtext.h"

#include <QListWidget>

namespace glyphsmith {
namespace {

// Enough lines to see what went wrong without a message taller than the screen.
constexpr qsizetype kMaxListedFailures = 20;

QString unreadableMessage(const QStringList &errors)
{
    QString text = QStringLiteral("Some macros of the project could not be read; their windows are empty:\n");
    for (qsizetype i = 0; i < errors.size() && i < kMaxListedFailures; ++i)
        text += QLatin1Char('\n') + errors[i];
    if (errors.size() > kMaxListedFailures)
        text += QStringLiteral("\n... and %1 more.").arg(errors.size() - kMaxListedFailures);
    return text;
}

} // namespace

void openMacroProject(frmMain &main)
{
    Prompter &prompter = main.prompter();
    // Title and filter stay set: the document Open and Save dialogs show them next.
    CommonDialog &dialog = main.dlgCommonDialog();
    dialog.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Load Macro Project");
    dialog.Filter = QString::fromUtf8(kProjectFilter);
    if (!prompter.showOpen(&main, dialog) || dialog.FileName.isEmpty())
        return;
    openMacroProjectFile(main, dialog.FileName);
}

void openMacroProjectFile(frmMain &main, const QString &path)
{
    Prompter &prompter = main.prompter();
    QListWidget *entries = main.List2();
    entries->clear();
    const ProjectRead read = ReadProjectEntries(path);
    switch (read.status) {
    case ProjectStatus::CannotRead:
        prompter.message(&main, read.error, Prompter::Icon::Warning);
        return;
    case ProjectStatus::NotValid:
        prompter.message(&main, QString::fromUtf8(kInvalidProjectMessage));
        return;
    case ProjectStatus::Ok:
        break;
    }
    if (read.entries.size() > kMaxOpenedMacros) {
        prompter.message(&main,
                         QStringLiteral("\"%1\" names %2 macros, more than the %3 that Open a Macro Project opens as "
                                        "windows at once. Preview a Macro Project shows them one at a time.")
                             .arg(displayPath(path))
                             .arg(read.entries.size())
                             .arg(kMaxOpenedMacros),
                         Prompter::Icon::Warning);
        return;
    }
    entries->addItems(read.entries);

    QStringList unreadable;
    {
        // No message may show while the batch lives: the captions come back at its end.
        const frmMain::DocumentBatch batch(main);
        for (int i = 0; i < entries->count(); ++i) {
            const QString entry = entries->item(i)->text();
            frmDocument *document = main.NewDocument();
            if (!document)
                break; // the document counter is spent
            document->setWindowTitle(entry);
            QByteArray text;
            QString error;
            if (readDocumentFile(entry, &text, &error))
                document->rtfText()->setText(text);
            else
                unreadable.append(error);
        }
    }
    if (!unreadable.isEmpty())
        prompter.message(&main, unreadableMessage(unreadable), Prompter::Icon::Warning);
}

} // namespace glyphsmith
