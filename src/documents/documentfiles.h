#pragma once

#include <functional>

class QString;
class QWidget;

namespace glyphsmith {

struct CommonDialog;
class Prompter;
class Workspace;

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

    /// Loads a file into a new document window. A file that cannot be read leaves the
    /// window empty and says why.
    void openFile(const QString &path);

    /// File > Save: asks for a name, and for leave to replace a file that is there, and
    /// writes the active document. True when it wrote.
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
