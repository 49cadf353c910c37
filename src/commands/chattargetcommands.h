#pragma once

#include "text/chattargets.h"

#include <QObject>

class QActionGroup;
class QMenu;
class QStatusBar;
class QWidget;

namespace glyphsmith {

class ChatBudgetPanel;
class Prompter;
class Workspace;

/// View > Chat Target: the chat a text is made for, chosen from the known ones or the
/// user's own (its name, budget and width asked for), kept between runs. The budget panel
/// counts against it, and a target with a width draws its guide.
class ChatTargetCommands : public QObject
{
    Q_OBJECT
public:
    ChatTargetCommands(Workspace &workspace, Prompter &prompter, QWidget *window);

    void addToViewMenu(QMenu *view, QWidget *holder);
    /// Puts the budget panel at the end of `bar`.
    void addToStatusBar(QStatusBar *bar);

    /// The chosen target; its budget is 0 when none is chosen.
    const ChatTarget &target() const { return m_target; }
    /// Chooses the known target of that name, the user's own under its name, or none.
    void choose(const QString &name);
    /// Asks for the user's own target, and chooses it when given.
    void editOwnTarget();

    /// The user's own target as kept in the settings (empty name when none).
    static ChatTarget ownTarget();

    ChatBudgetPanel *budgetPanel() const { return m_panel; }

Q_SIGNALS:
    /// The target changed.
    void chosen(const ChatTarget &target);

private:
    void rebuildMenu();

    Workspace &m_workspace;
    Prompter &m_prompter;
    QWidget *m_window;
    QMenu *m_menu = nullptr;
    ChatBudgetPanel *m_panel = nullptr;
    ChatTarget m_target;
};

} // namespace glyphsmith
