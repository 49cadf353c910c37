#pragma once

#include <functional>

class QString;
class QWidget;

namespace glyphsmith {

struct CommonDialog;
class Prompter;
class Workspace;
class frmDocument;

/// The document file commands: Open asks for a file and loads it into a new document
/// window, Save asks for a name and writes the active document there, as its text and
/// CR LF. Both use the main window's shared file dialog and say why when they fail.
class DocumentFiles
{
public:
    DocumentFiles(Workspace &workspace, Prompter &prompter, CommonDialog &dialog, QWidget *parent);

    /// File > Open: a new window first when there is no active document (it stays,
    /// whatever the dialog answers), then the chosen file in a window captioned with
    /// its path.
    void open();

    /// What a file that cannot be read gets: Open, drops and the command line give it its
    /// window, empty; Recent Files opens nothing.
    enum class Unreadable { EmptyWindow, NoWindow };

    /// Loads a file into a new document window and returns the window. A UTF-8 or UTF-16
    /// file is converted or opened as it is, as the user answers, or not opened when the
    /// user cancels. A file that cannot be read is named in a message and gets an empty
    /// window or none, as `unreadable` says. Null when no window was made.
    frmDocument *openFile(const QString &path, Unreadable unreadable = Unreadable::EmptyWindow);

    /// File > Save: asks for a name, and for leave to replace a file that is there, and
    /// writes the active document. For a text converted from a UTF-8 or UTF-16 file it
    /// proposes the file's name as a macro's, and before writing over that file it says
    /// what would be lost. True when it wrote.
    bool save();

    /// Writes the active document's text and CR LF to `path`. False, after saying why,
    /// when there is no active document or the write fails.
    bool write(const QString &path);

    /// Told the path of every file that was read into a document or written from one.
    void setFileUsedHandler(std::function<void(const QString &)> handler) { m_fileUsed = std::move(handler); }

private:
    std::function<void(const QString &)> m_fileUsed;
    Workspace &m_workspace;
    Prompter &m_prompter;
    CommonDialog &m_dialog;
    QWidget *m_parent;
};

} // namespace glyphsmith
