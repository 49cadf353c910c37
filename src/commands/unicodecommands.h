#pragma once

#include "text/chattargets.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace glyphsmith {

struct CommonDialog;
class DocumentEditor;
class Prompter;
class Workspace;
class frmDocument;

/// The commands that hand a document's text to the UTF-8 world, for the main window:
/// File > Export as UTF-8 and Edit > Copy for Chat on the active document; and the notice
/// of every document that typed, pasted or dropped characters were replaced.
class UnicodeCommands : public QObject
{
    Q_OBJECT
public:
    /// `dialog` is the shared file dialog: the export starts in its folder.
    UnicodeCommands(Workspace &workspace, Prompter &prompter, CommonDialog &dialog, QWidget *window);

    /// Adds Export as UTF-8 to the File menu; `holder` gets the action too, for its keys.
    void addToFileMenu(QMenu *file, QWidget *holder);
    /// Adds Copy for Chat to the Edit menu, and after it the choice of its spaces: no-break
    /// spaces (checked) or plain ones, kept between runs.
    void addToEditMenu(QMenu *edit, QWidget *holder);

    /// Export as UTF-8: asks for a name and the line ends, and for leave to replace a file
    /// that is there (saying so when it is an open document's own file), and writes the
    /// active document's text as UTF-8. The document and its file stay as they are. True
    /// when it wrote.
    bool exportUtf8();

    /// Copy for Chat: the selection, or the whole text when nothing is selected, onto the
    /// clipboard as UTF-8 with LF line ends and without the last one, and the spaces that
    /// carry the shape no-break unless the user chose plain spaces.
    void copyForChat();

    /// Whether Copy for Chat makes the spaces that carry the shape no-break (at first) or
    /// leaves them plain, for chats that keep spaces; the Edit menu's check shows it.
    bool chatNoBreakSpaces() const { return m_chatNoBreakSpaces; }
    void setChatNoBreakSpaces(bool noBreak);

    /// The chat that Copy for Chat copies for: a copy longer than its budget says so in
    /// the status bar.
    void setChatTarget(const ChatTarget &target) { m_chatTarget = target; }

Q_SIGNALS:
    /// The user chose the spaces of Copy for Chat in the Edit menu, to be kept.
    void chatSpacesChosen(bool noBreak);

    /// A short notice for the status bar: characters replaced, a file exported, a copy made.
    void reported(const QString &text);

private:
    DocumentEditor *activeEditor() const;
    void watch(frmDocument *document);

    Workspace &m_workspace;
    Prompter &m_prompter;
    CommonDialog &m_dialog;
    QWidget *m_window;
    QAction *m_chatNoBreakAction = nullptr;
    bool m_chatNoBreakSpaces = true;
    ChatTarget m_chatTarget;
    int m_exportFilterIndex = 1;
};

} // namespace glyphsmith
