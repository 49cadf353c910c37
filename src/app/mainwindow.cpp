#include "mainwindow.h"

#include "app/filedrop.h"
#include "app/maintoolbar.h"
#include "app/scratchtext.h"
#include "app/splashwindow.h"
#include "app/statusbar.h"
#include "commands/menucommands.h"
#include "commands/unicodecommands.h"
#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentfiles.h"
#include "documents/documentwindow.h"
#include "documents/recoverykeeper.h"
#include "documents/workspace.h"
#include "effects/transforms.h"
#include "help/aboutdialog.h"
#include "projects/openproject.h"
#include "text/fileio.h"
#include "text/programtext.h"
#include "widgets/eventwait.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"
#include "widgets/resources.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

namespace glyphsmith {
namespace {

// The main window's client area as designed: 9480 x 5910 twips. Qt's pixels are
// logical ones, 96 to the inch, which the screen's scale factor enlarges.
constexpr QSize kDesignClientSize(632, 394);

} // namespace

frmMain::frmMain(Prompter *prompter, QWidget *parent)
    : QMainWindow(parent), m_ownPrompter(prompter ? nullptr : std::make_unique<WidgetPrompter>()),
      m_prompter(prompter ? prompter : m_ownPrompter.get()), m_toolWindows(*m_prompter, this),
      m_workspace(new Workspace(this)), m_documentFiles(*m_workspace, *m_prompter, m_dlgCommonDialog, this),
      m_recovery(new RecoveryKeeper(*m_workspace, *m_prompter, this))
{
    loadResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(kProgramTitle));

    connect(m_workspace, &Workspace::mouseMovedOverEmptySpace, this, &frmMain::MDIForm_MouseMove);
    m_workspace->setCloseQuestion([this](frmDocument *document) { return askBeforeClosing(document); });
    m_commands = new MenuCommands(*m_workspace, *m_prompter, m_dlgCommonDialog, this);
    setCentralWidget(m_commands->centre());

    createActions();
    createToolBars();
    m_sbStatusBar = new StatusBar(this);
    m_sbStatusBar->follow(*m_workspace);
    setStatusBar(m_sbStatusBar);
    m_commands->addToStatusBar(m_sbStatusBar);
    connect(m_commands, &MenuCommands::reported, m_sbStatusBar, &StatusBar::setText);
    connect(m_recovery, &RecoveryKeeper::reported, m_sbStatusBar, &StatusBar::setText);
    // Files dropped on any part of the window, a document's text included, open.
    new FileDropTarget(this, [this](const QStringList &paths) { openDroppedFiles(paths); });

    // The design's size, centred on the screen; the bars and the workspace let the
    // window shrink to it, and a smaller size is the user's to choose. After the first
    // clean exit the window comes back as the user left it, palette and all.
    resize(kDesignClientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (const QByteArray geometry = m_memory.mainWindowGeometry(); !geometry.isEmpty())
        restoreGeometry(geometry);
    restoreState(m_memory.mainWindowState());
    if (const int rows = m_memory.paletteRows(); rows > 0)
        m_Toolbar1->setRows(rows);

    // Copy for Chat writes the spaces the user chose last.
    UnicodeCommands *unicode = m_commands->unicode();
    unicode->setChatNoBreakSpaces(m_memory.chatNoBreakSpaces());
    connect(unicode, &UnicodeCommands::chatSpacesChosen, this,
            [this](bool noBreak) { m_memory.setChatNoBreakSpaces(noBreak); });

    // The file dialogs start in the folder of the file opened or saved last.
    m_dlgCommonDialog.InitDir = m_memory.lastFolder();
    m_documentFiles.setFileUsedHandler([this](const QString &path) { rememberFile(path); });
}

frmMain::~frmMain()
{
    // The workspace outlives this part of the window: closing its children while the
    // base class is destroyed still activates windows, which must no longer reach us.
    disconnect(m_workspace, nullptr, this, nullptr);
    disconnect(m_workspace, nullptr, m_sbStatusBar, nullptr);
    m_commands->detach();
    m_workspace->setCloseQuestion({});
    m_recovery->endSession();
}

// ---------------------------------------------------------------------------------------
// Menus, bars and their look

QAction *frmMain::addCommand(QMenu *menu, const char *name, const QString &caption, void (frmMain::*slot)(),
                             const QKeySequence &shortcut)
{
    QAction *action = addMenuEntry(menu, this, name, caption, shortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The window's own menus; the commands added around them put their items in place after.
void frmMain::createActions()
{
    QMenuBar *bar = menuBar();
    QMenu *file = addSubmenu(bar, "mnuFile", QStringLiteral("&File"));
    addCommand(file, "mnuFileNew", QStringLiteral("&New"), &frmMain::mnuFileNew_Click,
               QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(file, "mnuFileOpen", QStringLiteral("&Open..."), &frmMain::mnuFileOpen_Click,
               QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu *recent = addSubmenu(file, "mnuFileRecent", QStringLiteral("Recent Files"));
    connect(new RecentFilesMenu(recent, m_memory), &RecentFilesMenu::fileChosen, this,
            &frmMain::openRecentFile);
    addMenuSeparator(file, "mnuFileBar0");
    addCommand(file, "mnuFileSave", QStringLiteral("&Save"), &frmMain::mnuFileSave_Click,
               QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuSeparator(file, "sep1");
    addCommand(file, "mnuFileExit", QStringLiteral("E&xit"), &frmMain::mnuFileExit_Click);

    QMenu *edit = addSubmenu(bar, "mnuEdit", QStringLiteral("&Edit"));
    addCommand(edit, "mnuEditCut", QStringLiteral("Cu&t"), &frmMain::mnuEditCut_Click,
               QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(edit, "mnuEditCopy", QStringLiteral("&Copy"), &frmMain::mnuEditCopy_Click,
               QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(edit, "mnuEditPaste", QStringLiteral("&Paste"), &frmMain::mnuEditPaste_Click,
               QKeySequence(Qt::CTRL | Qt::Key_V));

    QMenu *tools = addSubmenu(bar, "mnuTools", QStringLiteral("&Tools"));
    addCommand(tools, "mnuToolsGenerate", QStringLiteral("&Generate Ascii"), &frmMain::mnuToolsGenerate_Click,
               QKeySequence(Qt::Key_F3));
    addMenuSeparator(tools, "sep6");
    QMenu *compress = addSubmenu(tools, "mnuCompress", QStringLiteral("&Compress"));
    addCommand(compress, "mnuCompressMac", QStringLiteral("&Compress Macro"), &frmMain::mnuCompressMac_Click);
    addCommand(compress, "mnuDeCompressMac", QStringLiteral("&DeCompress Macro"),
               &frmMain::mnuDeCompressMac_Click);
    QMenu *project = addSubmenu(tools, "mnuProject", QStringLiteral("Pr&oject"));
    addCommand(project, "mnuProjectCompile", QStringLiteral("&Make a Macro Project"),
               &frmMain::mnuProjectCompile_Click);
    addCommand(project, "mnuProjecto", QStringLiteral("&Open a Macro Project"), &frmMain::mnuProjecto_Click);
    addMenuSeparator(project, "sep8");
    addCommand(project, "mnuProjectOpen", QStringLiteral("&Preview a Macro Project"),
               &frmMain::mnuProjectOpen_Click);
    addMenuSeparator(tools, "sep3");
    QMenu *filters = addSubmenu(tools, "mnuFilters", QStringLiteral("&Effects"));
    addCommand(filters, "mnuFilterCompress", QStringLiteral("&Compress"), &frmMain::mnuFilterCompress_Click);
    addCommand(filters, "mnuFilterFlame", QStringLiteral("Fl&ame"), &frmMain::mnuFilterFlame_Click);
    addCommand(filters, "mnuFilterFlip", QStringLiteral("&Flip"), &frmMain::mnuFilterFlip_Click);

    m_mnuWindow = addSubmenu(bar, "mnuWindow", QStringLiteral("&Window"));
    addCommand(m_mnuWindow, "mnuWindowNewWindow", QStringLiteral("&New Window"),
               &frmMain::mnuWindowNewWindow_Click);
    addMenuSeparator(m_mnuWindow, "mnuWindowBar0");
    addCommand(m_mnuWindow, "mnuWindowCascade", QStringLiteral("&Cascade"), &frmMain::mnuWindowCascade_Click);
    addCommand(m_mnuWindow, "mnuWindowTileHorizontal", QStringLiteral("Tile &Horizontal"),
               &frmMain::mnuWindowTileHorizontal_Click);
    addCommand(m_mnuWindow, "mnuWindowTileVertical", QStringLiteral("Tile &Vertical"),
               &frmMain::mnuWindowTileVertical_Click);
    addCommand(m_mnuWindow, "mnuWindowArrangeIcons", QStringLiteral("&Arrange Icons"),
               &frmMain::mnuWindowArrangeIcons_Click);
    m_windowFixedActions = m_mnuWindow->actions();
    connect(m_mnuWindow, &QMenu::aboutToShow, this,
            [this] { m_workspace->fillWindowMenu(m_mnuWindow, m_windowFixedActions); });

    QMenu *help = addSubmenu(bar, "mnuHelp", QStringLiteral("&Help"));
    addCommand(help, "mnuHelpa", QStringLiteral("H&elp"), &frmMain::mnuHelpa_Click, QKeySequence(Qt::Key_F1));
    addMenuSeparator(help, "sep5");
    addCommand(help, "mnuHelpAbout", QStringLiteral("&About "), &frmMain::mnuHelpAbout_Click);

    m_commands->addToMenus(bar);
}

void frmMain::createToolBars()
{
    m_tbToolBar = makeMainToolBar(this);
    connect(m_tbToolBar, &QToolBar::actionTriggered, this, &frmMain::tbToolBar_ButtonClick);
    addToolBar(Qt::TopToolBarArea, m_tbToolBar);
    addToolBarBreak(Qt::TopToolBarArea);

    m_Toolbar1 = new PaletteBar(this);
    connect(m_Toolbar1, &PaletteBar::itemDoubleClicked, this, &frmMain::List1_DblClick);
    addToolBar(Qt::TopToolBarArea, m_Toolbar1);
}

// ---------------------------------------------------------------------------------------
// Start-up and the document windows

void frmMain::load(bool showSplash)
{
    if (showSplash) {
        frmSplash splash;
        splash.show();
        splash.repaint();
        QCoreApplication::processEvents();
        pause(3);
        splash.close();
    }
    NewDocument();
    m_Toolbar1->fill();
    // Documents a crash left behind are offered once the window can show them.
    m_recovery->offerRecovery();
}

void frmMain::MDIForm_MouseMove()
{
    m_sbStatusBar->setText(StatusBar::welcomeText());
}

// ---------------------------------------------------------------------------------------
// Files dropped on the window, and the clipboard

void frmMain::openDroppedFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            m_prompter->message(this,
                                QStringLiteral("\"%1\" is a folder. Drop files on the window to open them.")
                                    .arg(displayPath(path)),
                                Prompter::Icon::Warning);
        } else if (info.suffix().compare(QLatin1String("mrp"), Qt::CaseInsensitive) == 0) {
            if (openMacroProjectFile(openProjectContext(), path))
                rememberFile(path);
        } else {
            // No window is made once the document counter is spent.
            const int opened = DocumentCount();
            OpenFile(path);
            frmDocument *document = activeDocument();
            if (document && DocumentCount() != opened)
                document->setWindowTitle(path);
        }
    }
}

void frmMain::openRecentFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        // The message a read gives for a file that is not there.
        QByteArray text;
        QString error;
        if (!readDocumentFile(path, &text, &error))
            m_prompter->message(this, error, Prompter::Icon::Warning);
        m_memory.removeRecentFile(path);
        return;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("mrp"), Qt::CaseInsensitive) == 0)
        openDroppedFiles({path});
    else if (frmDocument *document = m_documentFiles.openFile(path, DocumentFiles::Unreadable::NoWindow))
        document->setWindowTitle(path); // a file that cannot be read opens nothing
}

void frmMain::rememberFile(const QString &path)
{
    m_memory.addRecentFile(path);
    m_dlgCommonDialog.InitDir = m_memory.lastFolder();
}

void frmMain::List1_DblClick()
{
    const QByteArray item = m_Toolbar1->chosenItem();
    frmDocument *document = activeDocument();
    if (item.isEmpty() || !document)
        return;
    document->rtfText()->setSelText(item);
    glyphMap()->noteInserted(item);
}

// ---------------------------------------------------------------------------------------
// Closing

bool frmMain::askBeforeClosing(frmDocument *document)
{
    if (m_closing)
        return true;
    switch (m_prompter->askToSave(this, document->windowTitle())) {
    case Prompter::SaveChoice::Save:
        // Save acts on the active document: make it this one first.
        m_workspace->activate(document);
        return activeDocument() == document && m_documentFiles.save();
    case Prompter::SaveChoice::Discard:
        return true;
    case Prompter::SaveChoice::Cancel:
        break;
    }
    return false;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        for (frmDocument *document : documents()) {
            if (document->rtfText()->isChanged() && !askBeforeClosing(document)) {
                event->ignore();
                return;
            }
        }
    }
    // From here on nothing asks again: every window goes, the tool windows too.
    m_closing = true;
    m_memory.setMainWindowGeometry(saveGeometry());
    m_memory.setMainWindowState(saveState());
    m_memory.setPaletteRows(m_Toolbar1->rows());
    m_toolWindows.closeAll();
    // Every question is answered: nothing needs recovering any more.
    m_recovery->endSession();
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Toolbar and the other windows

void frmMain::tbToolBar_ButtonClick(QAction *button)
{
    if (!button)
        return;
    const QString key = button->data().toString();
    if (key == QLatin1String("New"))
        NewDocument();
    else if (key == QLatin1String("Open"))
        mnuFileOpen_Click();
    else if (key == QLatin1String("Save"))
        mnuFileSave_Click();
    else if (key == QLatin1String("Cut"))
        mnuEditCut_Click();
    else if (key == QLatin1String("Copy"))
        mnuEditCopy_Click();
    else if (key == QLatin1String("Paste"))
        mnuEditPaste_Click();
    else if (key == QLatin1String("Help"))
        mnuHelpa_Click();
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::mnuProjecto_Click()
{
    if (openMacroProject(openProjectContext()))
        rememberFile(m_dlgCommonDialog.FileName);
}

OpenProjectContext frmMain::openProjectContext()
{
    return {*m_workspace, *m_prompter, m_dlgCommonDialog, *List2(), this};
}

// ---------------------------------------------------------------------------------------
// The generator and the effects

// Each command acts on the document that is active when it runs and does nothing when
// there is none. An effect reads the whole text, computes the result in Text1 in one
// pass, and puts it back as one step that Undo takes back.

void frmMain::mnuToolsGenerate_Click()
{
    if (frmDocument *document = activeDocument())
        document->rtfText()->setSelText(buildDecoratedLine(m_drawSource()));
}

void frmMain::mnuFilterCompress_Click()
{
    applyEffect([this](QByteArrayView text) { return fn5198(text); });
}

void frmMain::mnuFilterFlame_Click()
{
    applyEffect(applyFlame);
}

void frmMain::mnuFilterFlip_Click()
{
    applyEffect(flipText);
}

void frmMain::applyEffect(const std::function<QByteArray(QByteArrayView)> &effect)
{
    frmDocument *document = activeDocument();
    if (!document)
        return;
    Text1()->setText(document->rtfText()->Text());
    Text1()->setText(effect(Text1()->Text()));
    document->rtfText()->replaceAllText(Text1()->Text());
}

} // namespace glyphsmith
