#pragma once

#include <QObject>

class QAction;
class QMenu;
class QStatusBar;
class QWidget;

namespace glyphsmith {

class CaretPanel;
class Prompter;
class Workspace;

/// The View menu's guides and caret: "Guides…" sets the guide lines every document draws,
/// "Guide at Caret" sets one where the caret stands (or takes that one away), and "Caret
/// in Pixels" shows or hides the status bar panel of the caret, a choice kept between runs.
class GuideCommands : public QObject
{
    Q_OBJECT
public:
    GuideCommands(Workspace &workspace, Prompter &prompter, QWidget *window);

    void addToViewMenu(QMenu *view, QWidget *holder);
    /// Puts the caret panel at the end of `bar`, after the window's own panels.
    void addToStatusBar(QStatusBar *bar);

    /// Asks for the guides' positions, in pixels, as a list of numbers.
    void editGuides();
    /// A guide at the active document's caret, or none there any more.
    void guideAtCaret();

    CaretPanel *caretPanel() const { return m_caretPanel; }
    void setCaretPanelShown(bool shown);

    /// Reads a list of guide positions ("123, 340"): the numbers, or an error for the user.
    static bool parsePositions(const QString &text, QList<int> *positions, QString *error);

Q_SIGNALS:
    void reported(const QString &text);

private:
    Workspace &m_workspace;
    Prompter &m_prompter;
    QWidget *m_window;
    CaretPanel *m_caretPanel = nullptr;
    QAction *m_caretAction = nullptr;
};

} // namespace glyphsmith
