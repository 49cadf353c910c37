/*
 * Tracks the workspace's active text box for one callback: follow() runs once at construction and
 * again on each change of active document, moves this object's connections from the previous
 * editor to the new one, and ends by calling the callback with false. Between switches, only
 * content or selection updates of the view, and a load, reach the callback.
 */
#include "activeeditor.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/workspace.h"

namespace glyphsmith {

ActiveEditorWatch::ActiveEditorWatch(Workspace &workspace, std::function<void(bool edited)> changed,
                                     QObject *parent)
    : QObject(parent), m_workspace(workspace), m_changed(std::move(changed))
{
    connect(&workspace, &Workspace::activeDocumentChanged, this, &ActiveEditorWatch::follow);
    follow();
}

void ActiveEditorWatch::follow()
{
    frmDocument *document = m_workspace.activeDocument();
    DocumentEditor *editor = document ? document->rtfText() : nullptr;
    if (editor != m_editor) {
        // Drops every connection from the old editor to this object, so the old editor's lambdas
        // stop calling.
        if (m_editor)
            disconnect(m_editor, nullptr, this, nullptr);
        m_editor = editor;
        if (editor) {
            // Every caret move, key and scroll comes as an update of the editor's view.
            connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
                if (updated & (QsciScintillaBase::SC_UPDATE_CONTENT | QsciScintillaBase::SC_UPDATE_SELECTION))
                    m_changed(true);
            });
            connect(editor, &DocumentEditor::loaded, this, [this] { m_changed(false); });
        }
    }
    // Runs even when the editor is unchanged, so each change of active document reports once.
    m_changed(false);
}

} // namespace glyphsmith
