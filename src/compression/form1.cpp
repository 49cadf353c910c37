/*
 * Builds and runs the Compress Macro tool window. A click in the file list makes that file the
 * single entry of the hidden queue List1, with its full path kept in the item's data. Only the
 * first click sets the archive's base name in the hidden Text2. The button reads the queued file
 * as a record, has writeArchiveFile write it as the base name plus .cpr into the folder shown, and
 * then runs the progress bar.
 */
#include "form1.h"

#include "app/filecontrols.h"
#include "app/prompter.h"
#include "app/toolwindow.h"
#include "compression/archive.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace glyphsmith {
namespace {

// The queue entry's marker between the source path and the name: space, soft hyphen, space.
const QString kEntrySeparator = QStringLiteral(" \u00AD ");

// The source path is kept under this item role so that the entry's display text is never parsed
// back.
constexpr int kSourcePathRole = Qt::UserRole;

} // namespace

// The customize hint with only the title and close hints gives a tool window whose title bar has
// just a close button.
Form1::Form1(Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_prompter(prompter)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Compress Macro"));
    setFixedSize(twips(0, 0, 4455, 2175).size());

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips(120, 120, 2175, 315));

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips(120, 480, 2175, 1215));

    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips(2400, 120, 1935, 1260));
    // Dir1_Change follows only later changes, so the file list is set to the folder list's folder
    // here.
    File1->setPath(Dir1->path());

    Command1 = new QPushButton(QStringLiteral("Compress Macro"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(2400, 1440, 1935, 255));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips(120, 1800, 4215, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    connect(Dir1, &DirListBox::Change, this, &Form1::Dir1_Change);
    connect(File1, &FileListBox::Click, this, &Form1::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    keepOnTop(this);
}

void Form1::Dir1_Change(const QString &path)
{
    File1->setPath(path);
}

void Form1::File1_Click()
{
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    const QString source = QDir(File1->path()).filePath(name);
    const QString entry = QDir::toNativeSeparators(source) + kEntrySeparator + name;
    // The queue holds one file: the last one chosen. The archive keeps the name of the first.
    if (List1->count() == 0) {
        List1->addItem(entry);
        Text2->setText(name);
    } else {
        // Text2 keeps the first name: clicking a.mac and then b.mac writes b.mac's text, as a
        // record named b.mac, into a.mac.cpr.
        List1->item(0)->setText(entry);
    }
    List1->item(0)->setData(kSourcePathRole, source);
}

void Form1::Command1_Click()
{
    if (Text2->text().isEmpty()) {
        m_prompter.message(this, QStringLiteral("ummmm.. theres nothing to Zip."));
        return;
    }
    const QString output = QDir(Dir1->path()).filePath(Text2->text() + QStringLiteral(".cpr"));

    // One run at a time: the button stays off until this one has ended.
    Command1->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { Command1->setEnabled(true); });

    QList<ArchiveRecord> records;
    QString error;
    // Each file is read before anything is written, and the first one that fails ends the run with
    // its warning.
    for (int i = 0; i < List1->count(); ++i) {
        List1->setCurrentRow(i);
        ArchiveRecord record;
        if (!readSourceRecord(List1->item(i)->data(kSourcePathRole).toString(), &record, &error)) {
            m_prompter.message(this, error, Prompter::Icon::Warning);
            return;
        }
        records.append(std::move(record));
    }
    // The core builds the whole file in memory and writes it once, or not at all.
    if (!writeArchiveFile(output, records, &error)) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }
    runProgress(ProgressBar1);
}

} // namespace glyphsmith
