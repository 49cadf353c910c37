#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace glyphsmith {

class DirListBox;
class DriveListBox;
class FileListBox;
class Prompter;

/// The Compress Macro tool window: pick a macro file and write it as a compressed macro
/// file, named after the first file chosen, into the folder shown.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(Prompter &prompter, QWidget *parent = nullptr);

private:
    void Dir1_Change(const QString &path);
    void File1_Click();
    void Command1_Click();

    Prompter &m_prompter;
    DriveListBox *Drive1;
    DirListBox *Dir1;
    FileListBox *File1;
    QPushButton *Command1;
    QProgressBar *ProgressBar1;
    QListWidget *List1; ///< hidden: the queue of one entry
    QLineEdit *Text2;   ///< hidden: the archive's base name, the first file chosen
};

} // namespace glyphsmith
