#pragma once

#include "widgets/commondialog.h"

#include <QWidget>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace glyphsmith {

class DirListBox;
class DriveListBox;
class FileListBox;
class Prompter;

/// Make Macro Project: pick macro files into a list and save it as a project file.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(Prompter &prompter, QWidget *parent = nullptr);

    DriveListBox *Drive1 = nullptr;
    DirListBox *Dir1 = nullptr;
    FileListBox *File1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QListWidget *List1 = nullptr;    ///< the project list, in the order files were picked
    QPushButton *Command1 = nullptr; ///< "Save Project"
    QPushButton *Command2 = nullptr; ///< "Remove from Project"
    CommonDialog CMDialog1;          ///< this window's own file dialog

public Q_SLOTS:
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();
    void Command2_Click();

private:
    Prompter &m_prompter;
};

} // namespace glyphsmith
