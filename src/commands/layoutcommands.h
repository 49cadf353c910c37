#pragma once

#include "effects/framelines.h"
#include "effects/linelayout.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace glyphsmith {

class DocumentEditor;
class Prompter;
class Workspace;

/// The commands that lay glyph art out by pixels in the document font, for the main
/// window: View > Line Widths (the width gutter of every document window, kept in the
/// settings), Tools > Align Lines, Tools > Frame Lines and Tools > Effects > Mirror on the
/// active document.
class LayoutCommands : public QObject
{
    Q_OBJECT
public:
    LayoutCommands(Workspace &workspace, Prompter &prompter, QWidget *window);

    /// Adds Line Widths to the View menu; `holder` gets the action too, for its keys.
    void addToViewMenu(QMenu *view, QWidget *holder);
    /// Adds Align Lines and Frame Lines to the Tools menu and Mirror to its Effects menu.
    void addToToolsMenu(QMenu *tools, QMenu *effects, QWidget *holder);

    /// Mirror: the selection, or the whole text when nothing is selected, turned into its
    /// mirror image as one step of Undo.
    void mirror();
    /// Align Lines: asks how, then aligns.
    void alignLines();
    /// Aligns the lines that the selection touches, or the whole text, as one step of Undo;
    /// the aligned lines are selected afterwards.
    void applyAlign(const AlignOptions &options, bool selectedLinesOnly);
    /// Frame Lines: asks how, then frames.
    void frameLines();
    /// Frames the lines that the selection touches, or the whole text, as one step of Undo;
    /// the framed lines are selected afterwards.
    void applyFrame(const FrameOptions &options, bool selectedLinesOnly);

    /// Shows or hides the width gutter of every document window, as Line Widths is
    /// checked, and remembers the choice.
    void applyLineWidthsChoice();
    bool lineWidthsShown() const { return m_lineWidths; }

    /// The settings keys: the Line Widths choice and the last Align Lines and Frame Lines
    /// choices.
    static QString lineWidthsKey();
    static QString alignKey();
    static QString frameKey();

private:
    DocumentEditor *activeEditor() const;
    /// Whether what `effect` made can take the place of `replacedSize` bytes of the
    /// document within the size a document may have; if not, says so and drops the text.
    bool fits(DocumentEditor *editor, LaidOutText &laidOut, const QString &effect, qint64 replacedSize);
    /// Lays out the lines that the selection touches, or the whole text, with `layOut`.
    void applyToLines(const QString &effect, bool selectedLinesOnly,
                      const std::function<LaidOutText(QByteArrayView)> &layOut);

    Workspace &m_workspace;
    Prompter &m_prompter;
    QWidget *m_window;
    QAction *m_lineWidthsAction = nullptr;
    bool m_lineWidths = true;
};

} // namespace glyphsmith
