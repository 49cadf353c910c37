#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace glyphsmith {

class DocumentEditor;
class Workspace;

/// Follows the text box of the workspace's active document for a status bar panel: `changed`
/// is called when another document becomes active or a text is loaded (with `edited`
/// false), and when the active one's caret, selection or text changes (with `edited` true;
/// scrolling alone does not call it).
class ActiveEditorWatch : public QObject
{
    Q_OBJECT
public:
    ActiveEditorWatch(Workspace &workspace, std::function<void(bool edited)> changed, QObject *parent);

    /// The active document's text box, or null when none is open.
    DocumentEditor *editor() const { return m_editor; }

private:
    void follow();

    Workspace &m_workspace;
    std::function<void(bool edited)> m_changed;
    QPointer<DocumentEditor> m_editor;
};

} // namespace glyphsmith
