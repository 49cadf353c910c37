#pragma once

#include "app/palettebar.h"
#include "app/programmemory.h"
#include "app/statusbar.h"
#include "app/toolwindowset.h"
#include "commands/editcommands.h"
#include "commands/menucommands.h"
#include "documents/documentfiles.h"
#include "documents/workspace.h"
#include "glyphmap/glyphmapdock.h"
#include "widgets/commondialog.h"
#include "widgets/eventwait.h"

#include <QMainWindow>

#include "effects/generator.h"
#include "effects/transforms.h"
#include "projects/openproject.h"

#include <functional>

#include <memory>

class QAction;
class QListWidget;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;

namespace glyphsmith {

class Prompter;
class frmDocument;
class Form1;
class Form2;
class Form3;
class Form4;
class frmHelp;
class ScratchText;
class RecoveryKeeper;
class LayoutCommands;
class UnicodeCommands;

/// The main window: the workspace of document windows with its menus, the toolbar, the
/// glyph palette bar and the status bar. Every command of the program starts here.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    /// Without a prompter the window shows real dialogs.
    explicit frmMain(Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~frmMain() override;

    /// What asks the user questions, for every window of the program.
    Prompter &prompter() { return *m_prompter; }

    /// The start-up sequence: the splash for three seconds, the first document window
    /// and the filled palette. Without the splash there is no wait.
    void load(bool showSplash = true);

    /// Opens a new empty document window, captioned "Macro " and the next number, and
    /// makes it the active document.
    frmDocument *NewDocument() { return m_workspace->newDocument(); }

    /// How many document windows were ever opened; closing one never lowers it.
    int DocumentCount() const { return m_workspace->documentCount(); }

    /// The active document window, or null. It stays active while a tool window has focus.
    frmDocument *activeDocument() const { return m_workspace->activeDocument(); }

    /// The open document windows, in the order they were opened.
    QList<frmDocument *> documents() const { return m_workspace->documents(); }

    /// The file dialog settings that Open, Save and Open a Macro Project share.
    CommonDialog &dlgCommonDialog() { return m_dlgCommonDialog; }

    /// The glyph palette, on the palette bar.
    QListWidget *List1() const { return m_Toolbar1->List1(); }
    /// Hidden: the entries of the macro project opened last.
    QListWidget *List2() const { return m_Toolbar1->List2(); }
    /// The hidden working buffer of the effects; after an effect it holds the document's text.
    ScratchText *Text1() const { return m_Toolbar1->Text1(); }
    /// The glyph map beside the workspace.
    GlyphMapDock *glyphMap() const { return m_commands->glyphMap(); }
    /// The workspace of the document windows.
    Workspace *workspace() const { return m_workspace; }
    /// The recovery copies of the documents.
    RecoveryKeeper *recovery() const { return m_recovery; }
    /// Undo, Redo, Select All, find and replace, the zoom and Line Numbers.
    EditCommands *editCommands() const { return m_commands->edit(); }
    LayoutCommands *layoutCommands() const { return m_commands->layout(); }
    /// Export as UTF-8, Copy for Chat and the notice of replaced characters.
    UnicodeCommands *unicodeCommands() const { return m_commands->unicode(); }
    QToolBar *tbToolBar() const { return m_tbToolBar; }
    StatusBar *sbStatusBar() const { return m_sbStatusBar; }

    /// Loads a file into a new document window. A file that cannot be read leaves the
    /// window empty and says why.
    void OpenFile(const QString &path) { m_documentFiles.openFile(path); }

    /// Opens files as they come from a drop or the command line: a macro project (*.mrp)
    /// as Open a Macro Project does, any other file in its own document window captioned
    /// with its path, as Open does. A folder is not opened; a message says so.
    void openDroppedFiles(const QStringList &paths);

    /// Opens a file of File > Recent Files as Open or Open a Macro Project would. A file
    /// that is no longer there is named in a message and leaves the list.
    void openRecentFile(const QString &path);

    /// What the program keeps between runs: recent files, geometry, last folder.
    ProgramMemory &memory() { return m_memory; }

    /// Writes the active document's text and CR LF to a file. False, after saying why,
    /// when there is no active document or the write fails.
    bool CloseFile(const QString &path) { return m_documentFiles.write(path); }

    /// The Flip effect's reversal: the characters of `text` in opposite order.
    QByteArray fn5128(QByteArrayView text) const { return glyphsmith::fn5128(text); }

    /// The Compress effect's substitution of `text`.
    QByteArray fn5198(QByteArrayView text) const { return glyphsmith::fn5198(text); }

    /// Where Generate Ascii takes its three draws from: the clock, unless a test says otherwise.
    void setDrawSource(std::function<Draws()> source) { m_drawSource = std::move(source); }

    /// Waits that many seconds while events keep flowing; 0 returns at once.
    static void pause(double seconds) { waitWithEventsFlowing(seconds); }

public Q_SLOTS:
    void mnuFileNew_Click() { NewDocument(); }
    void mnuFileOpen_Click() { m_documentFiles.open(); }
    void mnuFileSave_Click() { m_documentFiles.save(); }
    void mnuFileExit_Click() { close(); }
    void mnuEditCut_Click() { editCommands()->cut(); }
    void mnuEditCopy_Click() { editCommands()->copy(); }
    void mnuEditPaste_Click() { editCommands()->paste(); }
    void mnuToolsGenerate_Click();
    void mnuCompressMac_Click() { m_toolWindows.showForm1(); }
    void mnuDeCompressMac_Click() { m_toolWindows.showForm2(); }
    void mnuProjectCompile_Click() { m_toolWindows.showForm3(); }
    void mnuProjecto_Click();
    void mnuProjectOpen_Click() { m_toolWindows.showForm4(); }
    void mnuFilterCompress_Click();
    void mnuFilterFlame_Click();
    void mnuFilterFlip_Click();
    void mnuWindowNewWindow_Click() { NewDocument(); }
    void mnuWindowCascade_Click() { m_workspace->cascade(); }
    void mnuWindowTileHorizontal_Click() { m_workspace->tileHorizontally(); }
    void mnuWindowTileVertical_Click() { m_workspace->tileVertically(); }
    void mnuWindowArrangeIcons_Click() { m_workspace->arrangeIcons(); }
    void mnuHelpa_Click() { m_toolWindows.showHelp(); }
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(QAction *button);
    void List1_DblClick();
    /// The mouse moved over the empty workspace: panel 1 welcomes.
    void MDIForm_MouseMove();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createToolBars();
    QAction *addCommand(QMenu *menu, const char *name, const QString &caption, void (frmMain::*slot)(),
                        const QKeySequence &shortcut = {});

    /// Runs an effect on the active document's whole text through Text1, as one step
    /// that Undo takes back.
    void applyEffect(const std::function<QByteArray(QByteArrayView)> &effect);
    bool askBeforeClosing(frmDocument *document);
    /// What Open a Macro Project works with: the workspace, the prompter, the shared
    /// dialog and List2.
    OpenProjectContext openProjectContext();

    /// A document or project was opened or saved: it goes first in Recent Files.
    void rememberFile(const QString &path);

    ProgramMemory m_memory;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter;
    ToolWindowSet m_toolWindows;
    CommonDialog m_dlgCommonDialog;
    bool m_closing = false;
    Workspace *m_workspace;
    DocumentFiles m_documentFiles;
    RecoveryKeeper *m_recovery;
    QToolBar *m_tbToolBar = nullptr;
    PaletteBar *m_Toolbar1 = nullptr;
    StatusBar *m_sbStatusBar = nullptr;
    QMenu *m_mnuWindow = nullptr;
    QList<QAction *> m_windowFixedActions;

    std::function<Draws()> m_drawSource = drawsFromClock;
    MenuCommands *m_commands = nullptr;
};

} // namespace glyphsmith
