#include "compressmacrowindow.h"

#include "compression/archive.h"
#include "widgets/filecontrols.h"
#include "widgets/listbox.h"
#include "widgets/prompter.h"
#include "widgets/toolwindow.h"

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

constexpr int kSourcePathRole = Qt::UserRole;

} // namespace

Form1::Form1(Prompter &prompter, QWidget *parent)
    : CompressionWindow(prompter, QStringLiteral("Compress Macro"), 2175, QStringLiteral("Compress Macro"),
                        QStringLiteral("*"), parent)
{
    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    connect(File1, &FileListBox::Click, this, &Form1::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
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
