#pragma once

#include "text/chattargets.h"

#include <QLabel>
#include <QTimer>

namespace glyphsmith {

class ActiveEditorWatch;
class DocumentEditor;
class Workspace;

/// The status bar panel of the chat target's budget: the active document's characters (or
/// the selection's), counted as Copy for Chat puts them on the clipboard, against the
/// target's budget, "412 / 500", in red past it. Hidden while no target is chosen.
class ChatBudgetPanel : public QLabel
{
    Q_OBJECT
public:
    /// The panel's colour past the budget.
    static constexpr QColor kOverInk{0xc0, 0x10, 0x10};

    ChatBudgetPanel(Workspace &workspace, QWidget *parent = nullptr);

    /// The target counted against; one with no budget hides the panel.
    void setTarget(const ChatTarget &target);
    const ChatTarget &target() const { return m_target; }

    /// The characters that Copy for Chat would put on the clipboard for `editor`: its
    /// selection's, or its whole text's when nothing is selected.
    static qsizetype chatCharacters(const DocumentEditor *editor);

    /// Counts again now.
    void refresh();

private:
    ActiveEditorWatch *m_watch = nullptr;
    ChatTarget m_target;
    // Typing counts again a moment after the last key, not at every key.
    QTimer m_recount;
};

} // namespace glyphsmith
