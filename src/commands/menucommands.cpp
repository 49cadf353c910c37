/*
 * Builds and owns every command group of the main window, forwards some groups' notices through
 * this object's single `reported` signal, stacks the workspace over the find bar in one central
 * widget, and docks the glyph map on the right. `addToMenus` then looks up the window's existing
 * menus by object name and lets each group insert its items into them, after creating the View
 * menu just before Tools. `detach` cuts the workspace's connections to three of the groups.
 */
#include "menucommands.h"

#include "commands/bannercommands.h"
#include "commands/chattargetcommands.h"
#include "commands/editcommands.h"
#include "commands/fitcommands.h"
#include "commands/guidecommands.h"
#include "commands/layoutcommands.h"
#include "commands/picturecommands.h"
#include "commands/unicodecommands.h"
#include "documents/findbar.h"
#include "documents/workspace.h"
#include "glyphmap/glyphmapdock.h"
#include "widgets/menuentries.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace glyphsmith {

// This object is parented to `window`, so Qt deletes it along with the window.
MenuCommands::MenuCommands(Workspace &workspace, Prompter &prompter, CommonDialog &dialog,
                           QMainWindow *window)
    : QObject(window), m_window(window), m_workspace(workspace), m_edit(new EditCommands(workspace, window)),
      m_layout(new LayoutCommands(workspace, prompter, window)),
      m_unicode(new UnicodeCommands(workspace, prompter, dialog, window)),
      m_banner(new BannerCommands(workspace, prompter, window)),
      m_picture(new PictureCommands(workspace, prompter, dialog, window)),
      m_fit(new FitCommands(workspace, prompter, window)), m_glyphMap(new GlyphMapDock(window)),
      m_guides(new GuideCommands(workspace, prompter, window)),
      m_chatTargets(new ChatTargetCommands(workspace, prompter, window)), m_centre(new QWidget(window))
{
    // Only the fit, edit, Unicode and guide groups are forwarded here, so the window needs to
    // connect just this one signal for their status-bar notices.
    connect(m_fit, &FitCommands::reported, this, &MenuCommands::reported);
    connect(m_edit, &EditCommands::reported, this, &MenuCommands::reported);
    connect(m_unicode, &UnicodeCommands::reported, this, &MenuCommands::reported);
    connect(m_guides, &GuideCommands::reported, this, &MenuCommands::reported);
    // Copy for Chat warns against the budget of the chosen chat.
    connect(m_chatTargets, &ChatTargetCommands::chosen, m_unicode, &UnicodeCommands::setChatTarget);

    // The find bar sits under the workspace, hidden until Find or Replace.
    auto *layout = new QVBoxLayout(m_centre);
    // Zero margins and spacing keep the find bar flush under the workspace, with no gap between
    // them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adding the workspace to a layout that is set on `m_centre` reparents it to `m_centre`.
    layout->addWidget(&workspace);
    layout->addWidget(m_edit->findBar());

    // The glyph map, beside the workspace; it inserts into the active document.
    m_glyphMap->attach(&workspace);
    window->addDockWidget(Qt::RightDockWidgetArea, m_glyphMap);
}

void MenuCommands::addToMenus(QMenuBar *bar)
{
    // Turns a menu entry's object name into the menu that entry opens, or into null when the bar
    // has no such entry.
    auto submenu = [bar](const char *name) {
        QAction *entry = findMenuEntry(bar, name);
        return entry ? entry->menu() : nullptr;
    };
    QMenu *file = submenu("mnuFile");
    QMenu *edit = submenu("mnuEdit");
    QMenu *tools = submenu("mnuTools");
    // Effects is not a top-level menu but a child menu of Tools, found by the object name
    // "mnuFilters".
    QMenu *effects = tools ? tools->findChild<QMenu *>(QStringLiteral("mnuFilters")) : nullptr;
    Q_ASSERT(file && edit && tools && effects);
    // View is created here rather than found, and it is placed before the Tools entry.
    QMenu *view = addSubmenu(bar, "mnuView", QStringLiteral("&View"), "mnuTools");

    m_unicode->addToFileMenu(file, m_window);
    m_unicode->addToEditMenu(edit, m_window);
    m_edit->addToMenus(edit, view, m_window);
    m_layout->addToViewMenu(view, m_window);
    addMenuSeparator(view, "sepView1");
    m_glyphMap->addToMenu(view, m_window);
    m_guides->addToViewMenu(view, m_window);
    m_chatTargets->addToViewMenu(view, m_window);
    m_layout->addToToolsMenu(tools, effects, m_window);
    m_fit->addToToolsMenu(tools, m_window);
    m_banner->addToToolsMenu(tools, m_window);
    m_picture->addToToolsMenu(tools, m_window);
}

void MenuCommands::addToStatusBar(QStatusBar *bar)
{
    m_guides->addToStatusBar(bar);
    m_chatTargets->addToStatusBar(bar);
}

void MenuCommands::detach()
{
    // Every connection from the workspace to the edit, layout and fit groups is removed; the
    // Unicode group's `documentAdded` connection is not touched.
    disconnect(&m_workspace, nullptr, m_edit, nullptr);
    disconnect(&m_workspace, nullptr, m_layout, nullptr);
    disconnect(&m_workspace, nullptr, m_fit, nullptr);
}

} // namespace glyphsmith
