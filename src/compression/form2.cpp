/*
 * Runs the DeCompress Macro window's action in its short form. It reads the chosen compressed
 * macro file and shows its decoded text, record names and count in hidden widgets. It then has
 * unpackRecords write every macro into the folder shown. A failure at either step shows a warning
 * and ends the run with the button turned back on.
 */
#include "form2.h"

#include "app/filecontrols.h"
#include "app/prompter.h"
#include "app/toolwindow.h"
#include "compression/archive.h"
#include "text/codec.h"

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
    : CompressionWindow(prompter, QStringLiteral("DeCompress Macro"), 2190, QStringLiteral("De-Compress File"),
                        QStringLiteral("*.cpr"), parent)
{
    Text1 = new QPlainTextEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setUndoRedoEnabled(false);
    Text1->hide();

    List1 = new QListWidget(this);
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
    // The guard turns the button back on at every return below.
    const auto enableAgain = qScopeGuard([this] { Command1->setEnabled(true); });

    // The whole archive is read and checked before any file is written.
    QList<ArchiveRecord> records;
    QByteArray decoded;
    QString error;
    // readArchiveFile also refuses any record whose name is not a bare file name, and it does so
    // before any file is written.
    if (!readArchiveFile(archive, &records, &error, &decoded)) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    Text1->setPlainText(cp1252::decode(decoded));
    List1->clear();
    for (const ArchiveRecord &record : std::as_const(records))
        List1->addItem(cp1252::decode(record.name));
    const qsizetype total = records.size();
    Text2->setText(QString::number(total));

    // With total 3, index 0 leaves 2 and index 1 leaves 1 in Text2, while the last index only
    // selects its row.
    const bool unpacked = unpackRecords(folder, records, &error, [&](qsizetype index) {
        List1->setCurrentRow(int(index));
        if (index + 1 < total)
            Text2->setText(QString::number(total - index - 1));
    });
    if (!unpacked) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    runProgress(ProgressBar1);
}

} // namespace glyphsmith
