/*
 * Finds, adds and places menu items by object name. Every placement goes through findMenuEntry,
 * whose null result makes insertAction append, which is how a null or unknown name puts an item at
 * the end.
 */
#include "menuentries.h"

#include <QAction>
#include <QMenu>

namespace glyphsmith {

QAction *findMenuEntry(const QWidget *menu, const char *name)
{
    if (!name)
        return nullptr;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

QAction *addMenuEntry(QMenu *menu, QWidget *holder, const char *name, const QString &caption,
                      const QKeySequence &shortcut, const char *before)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->insertAction(findMenuEntry(menu, before), action);
    holder->addAction(action);
    return action;
}

QAction *addMenuEntryAfter(QMenu *menu, QWidget *holder, const char *after, const char *name,
                           const QString &caption, const QKeySequence &shortcut)
{
    const QList<QAction *> actions = menu->actions();
    // When `after` is not found, indexOf(null) gives -1, next stays null, and the item stays at
    // the end where addMenuEntry put it.
    const qsizetype at = actions.indexOf(findMenuEntry(menu, after));
    QAction *next = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    QAction *action = addMenuEntry(menu, holder, name, caption, shortcut);
    // Inserting an action the menu already holds moves it, here from the end to just before next.
    if (next)
        menu->insertAction(next, action);
    return action;
}

void addMenuSeparator(QMenu *menu, const char *name, const char *before)
{
    QAction *separator = menu->insertSeparator(findMenuEntry(menu, before));
    separator->setObjectName(QLatin1String(name));
}

QMenu *addSubmenu(QWidget *holder, const char *name, const QString &caption, const char *before)
{
    auto *menu = new QMenu(caption, holder);
    menu->setObjectName(QLatin1String(name));
    // The menu's own item carries the name too, so findMenuEntry on the holder finds the submenu
    // as a later `before`.
    menu->menuAction()->setObjectName(QLatin1String(name));
    holder->insertAction(findMenuEntry(holder, before), menu->menuAction());
    return menu;
}

} // namespace glyphsmith
