/*
 * A fixed-size tool window that previews a project's macro files one at a time, read-only. Open
 * Project reads a project file through the window's own file dialog, refills the hidden list with
 * its entries and shows the first. Prev and Next then step through the list. The position is kept
 * as decimal text in the hidden Text2, which currentIndex parses and setCurrentIndex writes. Each
 * step sets the index, then the title, then the shown text, so the title and text always follow
 * the new index. The window deletes itself when closed.
 */
#include "previewprojectwindow.h"

#include "documents/documentfile.h"
#include "projects/projectfile.h"
#include "text/codec.h"
#include "text/programtext.h"
#include "widgets/listbox.h"
#include "widgets/prompter.h"
#include "widgets/toolwindow.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace glyphsmith {
Form4::Form4(Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form4"));
    // Qt frees the window on close, so no caller may use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview Macro Project"));
    setFixedSize(twipsToPixels(6255), twipsToPixels(5340));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(0, 0, 6255, 4935));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    Text1->setFont(font);

    Command1 = new QPushButton(QStringLiteral("<- Prev Macro"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(600, 5040, 1335, 255));
    // Prev and Next stay disabled until Command3_Click has read a project.
    Command1->setEnabled(false);

    Command3 = new QPushButton(QStringLiteral("Open Project"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(twips(2520, 5040, 1215, 255));

    Command2 = new QPushButton(QStringLiteral("Next Macro ->"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips(4320, 5040, 1335, 255));
    Command2->setEnabled(false);

    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->hide();

    // Starts at "0", so currentIndex is 0 before any project is opened.
    Text2 = new QLineEdit(QStringLiteral("0"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);

    keepOnTop(this);
}

void Form4::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centres the window only on its first show, so a window the user has moved stays put when
    // shown again.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

qint64 Form4::currentIndex() const
{
    // toLongLong gives 0 for text that is not a number.
    return Text2->text().toLongLong();
}

qint64 Form4::lastIndex() const
{
    // Gives -1 for an empty list.
    return qint64(List1->count()) - 1;
}

void Form4::setCurrentIndex(qint64 index)
{
    Text2->setText(QString::number(index));
}

void Form4::updateTitle()
{
    // Both numbers count from zero: a project of three entries first reads "Macro 0 of 2".
    setWindowTitle(
        QStringLiteral("Preview Macro Project - Macro %1 of %2").arg(currentIndex()).arg(lastIndex()));
}

void Form4::showEntry(qint64 index)
{
    // An index past the list shows nothing: the text in view stays.
    if (index < 0 || index >= List1->count())
        return;
    OpenFile(List1->item(int(index))->text());
}

void Form4::Command3_Click()
{
    CMDialog1.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Load Macro Project");
    CMDialog1.Filter = QString::fromUtf8(kProjectFilter);
    // Cancel, or an empty file name, changes nothing.
    if (!m_prompter.showOpen(this, CMDialog1) || CMDialog1.FileName.isEmpty())
        return;

    const ProjectRead read = readProjectFile(CMDialog1.FileName);
    if (read.status == ProjectStatus::CannotRead) {
        // Nothing was opened: the project in view stays as it was.
        m_prompter.message(this, read.error, Prompter::Icon::Warning);
        return;
    }
    // A file without commas gets past the check above: it clears the list and adds no entries, and
    // showEntry(0) then finds nothing, so Text1 keeps the previous macro's text.
    List1->clear();
    if (read.status == ProjectStatus::NotValid)
        m_prompter.message(this, QString::fromUtf8(kInvalidProjectMessage));
    List1->addItems(read.entries);

    setCurrentIndex(0);
    updateTitle();
    showEntry(0);
    // Enabled even when the project has no entries.
    Command1->setEnabled(true);
    Command2->setEnabled(true);
}

void Form4::Command1_Click()
{
    const qint64 index = currentIndex();
    // Prev stops at the first entry.
    if (index == 0)
        return;
    setCurrentIndex(index - 1);
    updateTitle();
    showEntry(index - 1);
}

void Form4::Command2_Click()
{
    // Equality, not order: with no entries the last index is -1 and Next keeps counting.
    const qint64 index = currentIndex();
    if (index == lastIndex())
        return;
    setCurrentIndex(index + 1);
    updateTitle();
    showEntry(index + 1);
}

void Form4::OpenFile(const QString &path)
{
    QByteArray bytes;
    // On a read failure Text1 keeps what it showed. Otherwise the bytes are decoded with
    // cp1252::decode.
    if (!readDocumentFile(path, &bytes, nullptr))
        return;
    Text1->setPlainText(cp1252::decode(bytes));
}

} // namespace glyphsmith
