/*
 * Adds the Tools > Banner item and runs it: banner() fills BannerDialog from the settings group of
 * settingsKey(), shows it through the Prompter, and hands an accepted, non-empty banner to
 * insertAtCaret on the active document's text box. The font and fit choices are written back only
 * after the dialog is accepted, so a cancel keeps the previous ones.
 */
#include "bannercommands.h"

#include "banner/bannerdialog.h"
#include "commands/caretinsert.h"
#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/widthgutter.h"
#include "documents/workspace.h"
#include "render/linewidths.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace glyphsmith {

BannerCommands::BannerCommands(Workspace &workspace, Prompter &prompter, QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_window(window)
{}

QString BannerCommands::settingsKey()
{
    return QStringLiteral("banner");
}

void BannerCommands::addToToolsMenu(QMenu *tools, QWidget *holder)
{
    addMenuSeparator(tools, "sepToolsBanner");
    QAction *action = addMenuEntry(tools, holder, "mnuToolsBanner", QStringLiteral("&Banner\u2026"));
    connect(action, &QAction::triggered, this, &BannerCommands::banner);
}

void BannerCommands::banner()
{
    frmDocument *document = m_workspace.activeDocument();
    // With no active document nothing is asked.
    if (!document)
        return;
    DocumentEditor *editor = document->rtfText();
    BannerDialog dialog(WidthGutter::measure(), m_window);
    QSettings settings;
    dialog.setFontName(settings.value(settingsKey() + QStringLiteral("/font")).toString());
    // Fitting is on until a choice has been kept.
    dialog.setFitted(settings.value(settingsKey() + QStringLiteral("/fit"), true).toBool());
    // A cancel or an empty banner leaves both the settings and the document untouched.
    if (!m_prompter.showDialog(dialog) || dialog.banner().isEmpty())
        return;
    settings.setValue(settingsKey() + QStringLiteral("/font"), dialog.fontName());
    settings.setValue(settingsKey() + QStringLiteral("/fit"), dialog.fitted());
    insertAtCaret(*editor, dialog.banner(), QStringLiteral("The banner"), m_prompter, m_window);
}

} // namespace glyphsmith
