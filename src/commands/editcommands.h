#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace glyphsmith {

class DocumentEditor;
class FindBar;
class Workspace;

/// The Edit menu's editor commands and the View menu for the main window: Cut, Copy,
/// Paste, Undo, Redo, Select All, Find, Replace and the zoom act on the active document,
/// Line Numbers on every document window. It keeps each command but Cut, Copy and Paste
/// enabled only while it can act, and the Line Numbers choice in the settings.
class EditCommands : public QObject
{
    Q_OBJECT
public:
    /// The menu items of these commands.
    struct Actions
    {
        QAction *undo = nullptr;
        QAction *redo = nullptr;
        QAction *selectAll = nullptr;
        QAction *find = nullptr;
        QAction *findNext = nullptr;
        QAction *findPrevious = nullptr;
        QAction *replace = nullptr;
        QAction *zoomIn = nullptr;
        QAction *zoomOut = nullptr;
        QAction *zoomReset = nullptr;
        QAction *lineNumbers = nullptr; ///< checkable
    };

    /// The find bar is made as a child of `window`, for the window to place.
    EditCommands(Workspace &workspace, QWidget *window);

    /// Puts Undo and Redo before Cut, Select All, Find, Find Next, Find Previous and Replace
    /// at the end of `edit`, and the zoom and Line Numbers (checked as last chosen) into
    /// `view`; `holder` takes their keys. From then on each is enabled only while it can act.
    void addToMenus(QMenu *edit, QMenu *view, QWidget *holder);

    FindBar *findBar() const { return m_findBar; }

    /// The commands, each on the active document; without one they do nothing. (The
    /// find bar's fields take the keys of Undo, Redo and Select All for themselves.)
    void cut();
    void copy();
    void paste();
    void undo();
    void redo();
    void selectAll();
    void find();
    void findNext();
    void findPrevious();
    void replace();
    void zoomIn();
    void zoomOut();
    void zoomReset();
    /// Shows or hides the line numbers of every document window, as Line Numbers is
    /// checked, and remembers the choice.
    void applyLineNumbersChoice();

    /// Whether document windows show line numbers.
    bool lineNumbersShown() const { return m_lineNumbers; }

    /// The settings key of the Line Numbers choice.
    static QString lineNumbersKey();

Q_SIGNALS:
    /// A search or replacement ended with `text` to tell the user.
    void reported(const QString &text);

private:
    DocumentEditor *activeEditor() const;
    void activeDocumentChanged();
    void updateActions();
    void updateUndoActions();
    void setUndoStates();

    Workspace &m_workspace;
    FindBar *m_findBar;
    Actions m_actions;
    bool m_lineNumbers = false;
    QPointer<DocumentEditor> m_watched;
    QMetaObject::Connection m_watchedChanges;
    bool m_updatePending = false;
};

/// Shows or hides the line-number margin of `editor`, kept wide enough for the number of lines.
void showLineNumbers(DocumentEditor *editor, bool shown);

} // namespace glyphsmith
