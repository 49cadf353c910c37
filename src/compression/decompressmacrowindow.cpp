/*
 * Runs the DeCompress Macro window's action. The chosen compressed macro file is read and checked
 * whole, and the user is asked before many files are written or existing ones are replaced. Only
 * then are the hidden text, name list and counter filled and the macros written into the folder
 * shown by unpackRecords. Each failure shows a warning, each refusal just returns, and the button
 * comes back on either way.
 */
#include "decompressmacrowindow.h"

#include "compression/archive.h"
#include "compression/unpack.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "widgets/filecontrols.h"
#include "widgets/listbox.h"
#include "widgets/prompter.h"
#include "widgets/toolwindow.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace glyphsmith {

Form2::Form2(Prompter &prompter, QWidget *parent)
    : CompressionWindow(prompter, QStringLiteral("DeCompress Macro"), 2190,
                        QStringLiteral("De-Compress File"), QStringLiteral("*.cpr"), parent)
{
    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setUndoRedoEnabled(false);
    Text1->hide();

    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    Text2 = new QLineEdit(QStringLiteral("0"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::Command1_Click()
{
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    const QString folder = Dir1->path();
    const QString archive = QDir(folder).filePath(name);

    // One run at a time: the button stays off until this one has ended.
    Command1->setEnabled(false);
    // The guard turns the button back on at every return below, the early ones included.
    const auto enableAgain = qScopeGuard([this] { Command1->setEnabled(true); });

    // The whole archive is read and checked before any file is written.
    QList<ArchiveRecord> records;
    QByteArray decoded;
    QString error;
    if (!readArchiveFile(archive, &records, &error, &decoded)) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    // One arg(total) fills both %2 markers of the question below, because arg replaces every copy
    // of the lowest-numbered marker.
    const qsizetype total = records.size();
    if (total == 0) {
        m_prompter.message(this, noMacrosMessage(archive), Prompter::Icon::Warning);
        return;
    }
    // A small file can hold a great many macros: the user says whether they want as many files.
    if (total > kManyRecords &&
        !m_prompter.ask(this,
                        QStringLiteral("\"%1\" holds %2 macros; write %2 files into \"%3\"?")
                            .arg(displayPath(archive))
                            .arg(total)
                            .arg(displayPath(folder)),
                        QStringLiteral("Write Them"), QStringLiteral("Write Nothing")))
        return;
    UnpackOptions options;
    options.archivePath = archive;
    // checkUnpackFolder fills options.replace with the files that would be replaced; an error
    // stops the run before anything is written.
    if (!checkUnpackFolder(folder, records, archive, &options.replace, &error)) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    // Existing files are replaced only when the user says so, all of them or none.
    if (!options.replace.isEmpty()) {
        // With n = 1 the question starts "A file in" and offers Replace It; with n = 3 it starts
        // "3 files in" and offers Replace Them.
        const qsizetype n = options.replace.size();
        const QString question =
            QStringLiteral("%1 in \"%2\" would be replaced by the macros of the same name: %3.")
                .arg(n == 1 ? QStringLiteral("A file") : QStringLiteral("%1 files").arg(n),
                     displayPath(folder), shortNameList(options.replace));
        if (!m_prompter.ask(this, question,
                            n == 1 ? QStringLiteral("Replace It") : QStringLiteral("Replace Them"),
                            QStringLiteral("Write Nothing")))
            return;
    }

    Text1->setPlainText(cp1252::decode(decoded));
    List1->clear();
    for (const ArchiveRecord &record : std::as_const(records))
        List1->addItem(cp1252::decode(record.name));
    Text2->setText(QString::number(total));

    // The callback selects each record's row and shows how many are left: with total 3, index 0
    // shows 2, index 1 shows 1, and index 2 only selects its row.
    const bool unpacked = unpackRecords(folder, records, options, &error, [&](qsizetype index) {
        List1->setCurrentRow(int(index));
        if (index + 1 < total)
            Text2->setText(QString::number(total - index - 1));
    });
    if (!unpacked) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    // This is reached only when unpackRecords succeeded.
    runProgress(ProgressBar1);
}

} // namespace glyphsmith
