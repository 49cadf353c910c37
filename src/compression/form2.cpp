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
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompter(prompter)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("DeCompress Macro"));
    setFixedSize(twips(0, 0, 4455, 2190).size());

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips(120, 120, 2175, 315));

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips(120, 480, 2175, 1215));

    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips(2400, 120, 1935, 1260));
    File1->setPattern(QStringLiteral("*.cpr"));
    File1->setPath(Dir1->path());

    Command1 = new QPushButton(QStringLiteral("De-Compress File"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(2400, 1440, 1935, 255));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips(120, 1800, 4215, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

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

    connect(Dir1, &DirListBox::Change, this, &Form2::Dir1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    keepOnTop(this);
}

void Form2::Dir1_Change(const QString &path)
{
    File1->setPath(path);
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
    const auto enableAgain = qScopeGuard([this] { Command1->setEnabled(true); });

    // The whole archive is read and checked before any file is written.
    QList<ArchiveRecord> records;
    QByteArray decoded;
    QString error;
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
