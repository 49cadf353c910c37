#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace glyphsmith {

// Menu items by object name: the main window builds its own menus with these, and every
// owner of a command adds its items next to the window's own ones.

/// Makes an item named `name` with `caption` and `shortcut` and puts it into `menu` before
/// the item named `before`, or at the end when `before` is null or not in the menu.
/// `holder` takes the item too, so that its keys work wherever the window's focus is.
QAction *addMenuEntry(QMenu *menu, QWidget *holder, const char *name, const QString &caption,
                      const QKeySequence &shortcut = {}, const char *before = nullptr);

/// As addMenuEntry, right after the item named `after` (at the end when it is the last).
QAction *addMenuEntryAfter(QMenu *menu, QWidget *holder, const char *after, const char *name,
                           const QString &caption, const QKeySequence &shortcut = {});

/// A separator named `name` before the item named `before`, or at the end.
void addMenuSeparator(QMenu *menu, const char *name, const char *before = nullptr);

/// A menu named `name` (its menu item carries the name too) put into `holder`, a menu bar
/// or a menu, before the item named `before` or at the end.
QMenu *addSubmenu(QWidget *holder, const char *name, const QString &caption, const char *before = nullptr);

/// The item of `menu` (a menu bar or a menu) named `name`, or null.
QAction *findMenuEntry(const QWidget *menu, const char *name);

} // namespace glyphsmith
