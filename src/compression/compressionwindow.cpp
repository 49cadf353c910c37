/*
 * Lays out what the two compression tool windows share, placing every control by twip measures:
 * the drive, folder and file lists, the run button and a progress bar with no text. Subclasses add
 * their own hidden fields and connect the button, and the folder list's Change signal keeps the
 * file list on the same folder.
 */
#include "compressionwindow.h"

#include "widgets/filecontrols.h"
#include "widgets/toolwindow.h"

#include <QProgressBar>
#include <QPushButton>

namespace glyphsmith {

CompressionWindow::CompressionWindow(Prompter &prompter, const QString &caption, int clientHeight,
                                     const QString &buttonCaption, const QString &pattern, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompter(prompter)
{
    // Qt deletes the window when it closes, so no caller may keep its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    // Only the size of the rectangle that twips builds is used, which fixes the window's size.
    setFixedSize(twips(0, 0, 4455, clientHeight).size());

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips(120, 120, 2175, 315));

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips(120, 480, 2175, 1215));

    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips(2400, 120, 1935, 1260));
    File1->setPattern(pattern);
    // Dir1_Change follows only later changes, so the file list is set to the folder list's folder
    // here.
    File1->setPath(Dir1->path());

    Command1 = new QPushButton(buttonCaption, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(2400, 1440, 1935, 255));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips(120, 1800, 4215, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    connect(Dir1, &DirListBox::Change, this, &CompressionWindow::Dir1_Change);
    keepOnTop(this);
}

void CompressionWindow::Dir1_Change(const QString &path)
{
    File1->setPath(path);
}

} // namespace glyphsmith
