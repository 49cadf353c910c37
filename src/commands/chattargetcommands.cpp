/*
 * Manages the chosen chat target: addToViewMenu builds the submenu and restores the saved choice,
 * and choose() is where a target takes effect, saving its name, setting the guide width, updating
 * the budget panel and the menu's checks, and emitting chosen. The user's own target lives in
 * three settings keys, read back by ownTarget() with range checks and written by editOwnTarget()
 * from OwnTargetDialog. The menu lists None, each built-in target, and the own target when
 * ownTarget() gives a budget.
 */
#include "chattargetcommands.h"

#include "commands/chatbudget.h"
#include "documents/guides.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>

namespace glyphsmith {
namespace {

const QString kTargetKey = QStringLiteral("chat/target");
const QString kOwnNameKey = QStringLiteral("chat/own/name");
const QString kOwnBudgetKey = QStringLiteral("chat/own/budget");
const QString kOwnWidthKey = QStringLiteral("chat/own/width");
constexpr int kMaxNameLength = 40;

// The user's own target: a name, a budget and a width (0: none).
class OwnTargetDialog : public QDialog
{
public:
    explicit OwnTargetDialog(const ChatTarget &target, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("dlgChatTarget"));
        setWindowTitle(QStringLiteral("Your Own Chat"));
        auto *form = new QFormLayout(this);
        // An empty target, as ownTarget() gives when none is kept, starts the dialog at My Chat
        // with a budget of 500.
        m_name = new QLineEdit(target.name.isEmpty() ? QStringLiteral("My Chat") : target.name, this);
        m_name->setObjectName(QStringLiteral("txtName"));
        m_name->setMaxLength(kMaxNameLength);
        m_budget = new QSpinBox(this);
        m_budget->setObjectName(QStringLiteral("spnBudget"));
        m_budget->setRange(1, kMaxChatBudget);
        m_budget->setValue(target.budget > 0 ? target.budget : 500);
        m_budget->setSuffix(QStringLiteral(" characters"));
        m_width = new QSpinBox(this);
        m_width->setObjectName(QStringLiteral("spnWidth"));
        // Width 0 is the spin box's minimum and shows as none.
        m_width->setRange(0, kMaxChatWidth);
        m_width->setValue(target.widthPixels);
        m_width->setSpecialValueText(QStringLiteral("none"));
        m_width->setSuffix(QStringLiteral(" px"));
        form->addRow(QStringLiteral("&Name:"), m_name);
        form->addRow(QStringLiteral("&Budget:"), m_budget);
        form->addRow(QStringLiteral("&Width:"), m_width);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }

    ChatTarget target() const
    {
        // Whitespace is collapsed, and a name left empty falls back to My Chat.
        const QString name = m_name->text().simplified();
        return {name.isEmpty() ? QStringLiteral("My Chat") : name, m_budget->value(), m_width->value()};
    }

private:
    QLineEdit *m_name;
    QSpinBox *m_budget;
    QSpinBox *m_width;
};

} // namespace

ChatTargetCommands::ChatTargetCommands(Workspace &workspace, Prompter &prompter, QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_window(window)
{}

ChatTarget ChatTargetCommands::ownTarget()
{
    // Nothing read from the settings is trusted: out of range counts as not kept.
    const QSettings settings;
    // The name is trimmed and cut to kMaxNameLength, the same limit as the dialog's field.
    const QString name = settings.value(kOwnNameKey).toString().simplified().left(kMaxNameLength);
    bool budgetRead = false;
    bool widthRead = false;
    const int budget = settings.value(kOwnBudgetKey).toInt(&budgetRead);
    const int width = settings.value(kOwnWidthKey).toInt(&widthRead);
    // An empty name, an unreadable budget, or one outside 1 to kMaxChatBudget gives the empty
    // target, whose budget is 0.
    if (name.isEmpty() || !budgetRead || budget <= 0 || budget > kMaxChatBudget)
        return {};
    // An unreadable or out-of-range width becomes 0, the dialog's none.
    return {name, budget, widthRead && width > 0 && width <= kMaxChatWidth ? width : 0};
}

void ChatTargetCommands::addToViewMenu(QMenu *view, QWidget *holder)
{
    m_menu = addSubmenu(view, "mnuViewChatTarget", QStringLiteral("C&hat Target"));
    Q_UNUSED(holder);
    rebuildMenu();
    // The saved name is chosen again; an empty or no longer known name ends in no target.
    choose(QSettings().value(kTargetKey).toString());
}

void ChatTargetCommands::addToStatusBar(QStatusBar *bar)
{
    m_panel = new ChatBudgetPanel(m_workspace, bar);
    bar->addPermanentWidget(m_panel);
    // The panel starts with whatever target is already chosen; choose() keeps it current
    // afterwards.
    m_panel->setTarget(m_target);
}

void ChatTargetCommands::rebuildMenu()
{
    if (!m_menu)
        return;
    // Clearing removes the previous items, so each rebuild starts from an empty submenu.
    m_menu->clear();
    // The group makes the checkable items exclusive.
    auto *group = new QActionGroup(m_menu);
    auto add = [&](const QString &caption, const QString &name) {
        QAction *action = m_menu->addAction(caption);
        action->setCheckable(true);
        // An item is checked when its name matches the current target, and None is checked when
        // the current target has no budget.
        action->setChecked(name == m_target.name || (name.isEmpty() && m_target.budget <= 0));
        // The name kept in the item's data lets choose() set the checks again without rebuilding.
        action->setData(name);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] { choose(name); });
        return action;
    };
    add(QStringLiteral("&None"), QString())->setObjectName(QStringLiteral("mnuChatTargetNone"));
    for (const ChatTarget &target : builtInChatTargets()) {
        const QString width =
            target.widthPixels > 0 ? QStringLiteral(", %1 px").arg(target.widthPixels) : QString();
        add(QStringLiteral("%1 (%2 characters%3)").arg(target.name).arg(target.budget).arg(width),
            target.name);
    }
    const ChatTarget own = ownTarget();
    // The own target is listed only when its kept settings pass ownTarget()'s checks.
    if (own.budget > 0)
        add(QStringLiteral("%1 (%2 characters)").arg(own.name).arg(own.budget), own.name);
    m_menu->addSeparator();
    QAction *edit = m_menu->addAction(QStringLiteral("Your &Own\u2026"));
    edit->setObjectName(QStringLiteral("mnuChatTargetOwn"));
    connect(edit, &QAction::triggered, this, &ChatTargetCommands::editOwnTarget);
}

void ChatTargetCommands::choose(const QString &name)
{
    ChatTarget target;
    // The own target is consulted only when no built-in target of that name with a budget was
    // found.
    for (const ChatTarget &known : builtInChatTargets())
        if (known.name == name)
            target = known;
    if (target.budget <= 0 && !name.isEmpty()) {
        const ChatTarget own = ownTarget();
        if (own.name == name)
            target = own;
    }
    m_target = target;
    // The empty name of none is saved too, so the next start restores none.
    QSettings().setValue(kTargetKey, target.name);
    Guides::instance().setTargetWidth(target.widthPixels);
    if (m_panel)
        m_panel->setTarget(target);
    if (m_menu) {
        // Checks follow the items' data, so None, whose data is empty, is checked when the target
        // has no name.
        for (QAction *action : m_menu->actions())
            if (action->isCheckable())
                action->setChecked(action->data().toString() == target.name);
    }
    Q_EMIT chosen(m_target);
}

void ChatTargetCommands::editOwnTarget()
{
    OwnTargetDialog dialog(ownTarget(), m_window);
    // A cancelled dialog changes nothing.
    if (!m_prompter.showDialog(dialog))
        return;
    const ChatTarget own = dialog.target();
    QSettings settings;
    settings.setValue(kOwnNameKey, own.name);
    settings.setValue(kOwnBudgetKey, own.budget);
    settings.setValue(kOwnWidthKey, own.widthPixels);
    // Choosing before the rebuild lets rebuildMenu check the new own item from m_target.
    choose(own.name);
    // The menu, which lists the user's own target, is made again once the item that asked
    // is done with.
    QMetaObject::invokeMethod(this, &ChatTargetCommands::rebuildMenu, Qt::QueuedConnection);
}

} // namespace glyphsmith
