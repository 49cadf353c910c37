#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace glyphsmith {

class DirListBox;
class DriveListBox;
class FileListBox;
class Prompter;

/// What the Compress Macro and DeCompress Macro windows share: a fixed-size tool window
/// kept on top, with a drive list, a folder list whose change moves the file list, the
/// button that starts a run and the progress bar that fills after it.
class CompressionWindow : public QWidget
{
    Q_OBJECT
protected:
    /// `clientHeight` in twips; `pattern` is what the file list shows.
    CompressionWindow(Prompter &prompter, const QString &caption, int clientHeight,
                      const QString &buttonCaption, const QString &pattern, QWidget *parent);

    void Dir1_Change(const QString &path);

    Prompter &m_prompter;
    DriveListBox *Drive1;
    DirListBox *Dir1;
    FileListBox *File1;
    QPushButton *Command1;
    QProgressBar *ProgressBar1;
};

} // namespace glyphsmith
