#pragma once

#include <QLabel>

namespace glyphsmith {

class ActiveEditorWatch;
class DocumentEditor;
class Workspace;

/// The status bar panel of the caret in pixels, after the window's own panels:
/// "Ln 3, Col 12, x 57 px", the caret's line, its column, and how far it stands from the
/// line's start in pixels of the document font; with a selection, how many characters it
/// holds (a line break counts one) and its width, the widest of its lines'. It follows the
/// active document's caret, typing and scrolling.
class CaretPanel : public QLabel
{
    Q_OBJECT
public:
    /// Selections over more lines than this show their characters, not their width.
    static constexpr long kMaxMeasuredLines = 1000;

    CaretPanel(Workspace &workspace, QWidget *parent = nullptr);

    /// What the panel shows for `editor`.
    static QString describe(const DocumentEditor *editor);

    /// Reads the active document again.
    void refresh();

private:
    ActiveEditorWatch *m_watch = nullptr;
};

} // namespace glyphsmith
