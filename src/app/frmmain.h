#pragma once

#include "commondialog.h"

#include <QMainWindow>
#include <QPointer>

#include "effects/generator.h"

#include <functional>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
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
    frmDocument *NewDocument();

    /// Opening many documents in one go, as a macro project does: while one lives,
    /// NewDocument works as always, except that the other windows keep their captions
    /// off their title bars and the focus and the key panels wait for the end, so that
    /// making a window does not cost more for every window made before it. When the
    /// batch ends, every window shows its document's caption again and the active one
    /// has the focus. Nothing of it is seen as long as no event is handled while a batch
    /// lives: show no message and run no event loop inside one.
    class DocumentBatch
    {
    public:
        explicit DocumentBatch(frmMain &main);
        ~DocumentBatch();
        DocumentBatch(const DocumentBatch &) = delete;
        DocumentBatch &operator=(const DocumentBatch &) = delete;

    private:
        frmMain &m_main;
        bool m_outermost;
        int m_documentsBefore;
    };

    /// How many document windows were ever opened; closing one never lowers it.
    int DocumentCount() const { return m_documentCount; }

    /// The active document window, or null. It stays active while a tool window has focus.
    frmDocument *activeDocument() const;

    /// The open document windows, in the order they were opened.
    QList<frmDocument *> documents() const;

    /// The file dialog settings that Open, Save and Open a Macro Project share.
    CommonDialog &dlgCommonDialog() { return m_dlgCommonDialog; }

    QListWidget *List1() const { return m_List1; }
    QListWidget *List2() const { return m_List2; }
    /// The hidden working buffer of the effects; after an effect it holds the document's text.
    ScratchText *Text1() const { return m_Text1; }
    QMdiArea *workspace() const { return m_mdiArea; }
    QToolBar *tbToolBar() const { return m_tbToolBar; }
    QStatusBar *sbStatusBar() const;

    /// Loads a file into a new document window. A file that cannot be read leaves the
    /// window empty and says why.
    void OpenFile(const QString &path);

    /// Opens files as they come from a drop or the command line: a macro project (*.mrp)
    /// as Open a Macro Project does, any other file in its own document window captioned
    /// with its path, as Open does. A folder is not opened; a message says so.
    void openDroppedFiles(const QStringList &paths);

    /// Writes the active document's text and CR LF to a file. False, after saying why,
    /// when there is no active document or the write fails.
    bool CloseFile(const QString &path);

    /// The Flip effect's reversal: the characters of `text` in opposite order.
    QByteArray fn5128(QByteArrayView text) const;

    /// The Compress effect's substitution of `text`.
    QByteArray fn5198(QByteArrayView text) const;

    /// Where Generate Ascii takes its three draws from: the clock, unless a test says otherwise.
    void setDrawSource(std::function<Draws()> source) { m_drawSource = std::move(source); }

    /// Waits that many seconds while events keep flowing; 0 returns at once.
    static void pause(double seconds);

public Q_SLOTS:
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileExit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuToolsGenerate_Click();
    void mnuCompressMac_Click();
    void mnuDeCompressMac_Click();
    void mnuProjectCompile_Click();
    void mnuProjecto_Click();
    void mnuProjectOpen_Click();
    void mnuFilterCompress_Click();
    void mnuFilterFlame_Click();
    void mnuFilterFlip_Click();
    void mnuWindowNewWindow_Click();
    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    void mnuWindowArrangeIcons_Click();
    void mnuHelpa_Click();
    void mnuHelpAbout_Click();
    void tbToolBar_ButtonClick(QAction *button);
    void List1_DblClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void updateWindowMenu();
    void updateStatusPanels();
    void updateKeyPanels();
    QAction *addCommand(QMenu *menu, const char *name, const QString &caption, void (frmMain::*slot)(),
                        const QKeySequence &shortcut = {});
    void addSeparator(QMenu *menu, const char *name);

    /// Sizes and places a new document window inside the visible workspace.
    void placeNewWindow(QMdiSubWindow *window);
    void ensureWorkspaceLaidOut();

    bool saveActiveDocument();
    bool askBeforeClosing(frmDocument *document);
    QMdiSubWindow *activeSubWindow() const;

    template <typename Window> Window *showToolWindow(QPointer<Window> &slot, Window *(frmMain::*make)());
    Form1 *makeForm1();
    Form2 *makeForm2();
    Form3 *makeForm3();
    Form4 *makeForm4();
    frmHelp *makeHelp();

    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter;
    CommonDialog m_dlgCommonDialog;
    int m_documentCount = 0;
    int m_nextCascadeStep = 0; ///< where the next new document window goes, in title bars
    bool m_closing = false;
    bool m_inDocumentBatch = false;
    // No window of the workspace stays on top, so the batch may raise its windows directly.
    bool m_batchRaisesDirectly = false;
    // The batch's newest window, which stays on top until the next one is active.
    QPointer<QMdiSubWindow> m_batchRaised;
    // The windows of the workspace while a batch runs; only the newest keeps its caption.
    QList<QPointer<QMdiSubWindow>> m_batchWindows;

    QMdiArea *m_mdiArea;
    QToolBar *m_tbToolBar = nullptr;
    QToolBar *m_Toolbar1 = nullptr;
    QListWidget *m_List1 = nullptr;
    QListWidget *m_List2 = nullptr;
    ScratchText *m_Text1 = nullptr;
    QMenu *m_mnuWindow = nullptr;
    QList<QAction *> m_windowFixedActions;
    QLabel *m_panels[6] = {};
    QTimer *m_clock = nullptr;
    bool m_numLock = false;
    bool m_capsLock = false;

    std::function<Draws()> m_drawSource = drawsFromClock;

    QPointer<Form1> m_Form1;
    QPointer<Form2> m_Form2;
    QPointer<Form3> m_Form3;
    QPointer<Form4> m_Form4;
    QPointer<frmHelp> m_frmHelp;
};

} // namespace glyphsmith
