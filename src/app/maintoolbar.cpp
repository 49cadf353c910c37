/*
 * Builds the fixed main toolbar, whose buttons each carry their key as data, so that frmMain's
 * tbToolBar_ButtonClick chooses the command by that text. The order of addButton calls is the
 * order on the bar, with separators between the file, clipboard and help groups.
 */
#include "maintoolbar.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

namespace glyphsmith {
namespace {

constexpr int kBarHeight = 28; // 420 twips

} // namespace

QToolBar *makeMainToolBar(QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("tbToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setFixedHeight(kBarHeight);
    // Hiding this action keeps the bar off the window's list of bars, so the user cannot switch it
    // off.
    bar->toggleViewAction()->setVisible(false);
    auto addButton = [bar](const QString &key, const char *icon) {
        // One text is the button's key, its tool tip and its image's key.
        QAction *button =
            bar->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), key);
        // The object name is "tb" plus the key, for example tbNew, so each button can be found by
        // name.
        button->setObjectName(QStringLiteral("tb") + key);
        button->setData(key);
        button->setToolTip(key);
    };
    addButton(QStringLiteral("New"), "new");
    addButton(QStringLiteral("Open"), "open");
    addButton(QStringLiteral("Save"), "save");
    bar->addSeparator();
    addButton(QStringLiteral("Cut"), "cut");
    addButton(QStringLiteral("Copy"), "copy");
    addButton(QStringLiteral("Paste"), "paste");
    bar->addSeparator();
    bar->addSeparator();
    addButton(QStringLiteral("Help"), "help");
    return bar;
}

} // namespace glyphsmith
