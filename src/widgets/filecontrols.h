#pragma once

// The drive, folder and file lists that the tool windows use to pick files on disk.
// They are plain list widgets over QStorageInfo and QDir; a window wires them together
// itself (the folder list's Change moves the file list).

#include "widgets/listbox.h"

#include <QComboBox>
#include <QString>

namespace glyphsmith {

/// A drop-down list of the mounted volumes, the one holding the current folder chosen.
/// Choosing a volume changes nothing else.
class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    /// The root path of the chosen volume.
    QString drive() const;
};

/// A folder list: the current folder's ancestors from the root down, the current folder
/// (selected), and then its subfolders. Double click or Enter on a row opens that folder.
class DirListBox : public ListBox
{
    Q_OBJECT
public:
    explicit DirListBox(QWidget *parent = nullptr);

    /// The current folder, an absolute path with '/' separators.
    QString path() const { return m_path; }

    /// Makes `path` the current folder; false (nothing changed) when it is not a folder.
    /// Emits Change when the current folder is another one than before.
    bool setPath(const QString &path);

    /// The folder a row stands for.
    static QString rowPath(const QListWidgetItem *item);

Q_SIGNALS:
    /// The current folder changed, by the user or by setPath().
    void Change(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void open(QListWidgetItem *item);

    QString m_path;
};

/// The files of one folder that match a pattern, sorted by name, one selectable at a time.
class FileListBox : public ListBox
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    /// The folder shown, an absolute path with '/' separators.
    QString path() const { return m_path; }
    /// Shows the files of `path` (and reads the folder again).
    void setPath(const QString &path);

    /// Name patterns separated by ";", such as "*.txt;*.gly"; "*" (every file) by default.
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);

    /// The selected file's name, without a folder; empty when none is selected.
    QString fileName() const;

    /// Reads the folder again; the selection is dropped.
    void refresh();

Q_SIGNALS:
    /// A file was selected, by the mouse or the arrow keys.
    void Click();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*");
};

} // namespace glyphsmith
