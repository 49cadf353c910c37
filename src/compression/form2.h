#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace glyphsmith {

class DirListBox;
class DriveListBox;
class FileListBox;
class Prompter;

/// The DeCompress Macro tool window: pick a compressed macro file and write every macro
/// it holds into the folder shown.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(Prompter &prompter, QWidget *parent = nullptr);

private:
    void Dir1_Change(const QString &path);
    void Command1_Click();

    Prompter &m_prompter;
    DriveListBox *Drive1;
    DirListBox *Dir1;
    FileListBox *File1;
    QPushButton *Command1;
    QProgressBar *ProgressBar1;
    QPlainTextEdit *Text1; ///< hidden: the decoded text of the last run
    QListWidget *List1;    ///< hidden: the record names, in order
    QLineEdit *Text2;      ///< hidden: how many files are still to be written
};

} // namespace glyphsmith
