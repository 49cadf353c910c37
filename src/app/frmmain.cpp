#include "frmmain.h"

#include "app/listbox.h"
#include "app/frmsplash.h"
#include "app/palette.h"
#include "app/prompter.h"
#include "app/resources.h"
#include "app/scratchtext.h"
#include "app/toolwindow.h"
#include "compression/form1.h"
#include "compression/form2.h"
#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/frmdocument.h"
#include "effects/transforms.h"
#include "help/frmabout.h"
#include "help/frmhelp.h"
#include "projects/form3.h"
#include "projects/form4.h"
#include "projects/openproject.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/programtext.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <climits>
#include <utility>

namespace glyphsmith {
namespace {

const QString kWelcome = QStringLiteral("Welcome to Glyphsmith ²·º");
const QString kStatusBarText = QStringLiteral("I am a StatusBar =P");

// Rows the palette shows at once; its fifteen columns fill top to bottom and scroll sideways.
constexpr int kPaletteRows = 2;
constexpr int kPaletteColumns = 15;
constexpr int kPaletteWidth = 633; // 9495 twips
constexpr int kBarHeight = 28;     // 420 twips
// The main window's client area as designed: 9480 x 5910 twips. Qt's pixels are
// logical ones, 96 to the inch, which the screen's scale factor enlarges.
constexpr QSize kDesignClientSize(632, 394);
// A new document window's size, when the workspace has room for it.
constexpr QSize kDocumentSize(440, 280);

// Draws each palette item inside its own column, as a column list does: a fragment
// wider than its column is cut at the column's edge instead of running over the next.
class ColumnCellDelegate : public QStyledItemDelegate
{
public:
    explicit ColumnCellDelegate(QListView *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize cell = m_list->gridSize();
        return cell.isValid() ? cell : QStyledItemDelegate::sizeHint(option, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        if (m_list->gridSize().isValid())
            cell.rect.setSize(m_list->gridSize());
        painter->save();
        painter->setClipRect(cell.rect);
        QStyledItemDelegate::paint(painter, cell, index);
        painter->restore();
    }

private:
    QListView *m_list;
};

// A lock key's state as the keyboard's own light shows it, where the system exposes the
// lights; `known` is false when it does not.
bool lockLight(const char *name, bool *known)
{
    *known = false;
#ifdef Q_OS_LINUX
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList entries =
        leds.entryList({QStringLiteral("*::") + QLatin1String(name)}, QDir::Dirs | QDir::System);
    bool on = false;
    for (const QString &entry : entries) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        *known = true;
        on = on || brightness.readAll().trimmed().toInt() > 0;
    }
    return on;
#else
    Q_UNUSED(name);
    return false;
#endif
}

// Lays the open, unminimised windows out in a row of columns or a column of rows.
void tile(QMdiArea *area, bool sideBySide)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows.append(w);
    }
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        if (sideBySide) {
            const int left = space.width() * i / n, right = space.width() * (i + 1) / n;
            w->setGeometry(left, 0, right - left, space.height());
        } else {
            const int top = space.height() * i / n, bottom = space.height() * (i + 1) / n;
            w->setGeometry(0, top, space.width(), bottom - top);
        }
    }
}

// The local files a drag carries; none when it carries anything else.
QStringList droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

frmMain::frmMain(Prompter *prompter, QWidget *parent)
    : QMainWindow(parent), m_ownPrompter(prompter ? nullptr : std::make_unique<WidgetPrompter>()),
      m_prompter(prompter ? prompter : m_ownPrompter.get()), m_mdiArea(new QMdiArea(this))
{
    loadResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(kProgramTitle));

    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->viewport()->setMouseTracking(true);
    m_mdiArea->viewport()->installEventFilter(this);
    setCentralWidget(m_mdiArea);

    createActions();
    createToolBars();
    createStatusBar();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::updateKeyPanels);
    qApp->installEventFilter(this);
    setAcceptDrops(true);

    // The design's size, centred on the screen; the bars and the workspace let the
    // window shrink to it, and a smaller size is the user's to choose.
    resize(kDesignClientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    // The workspace outlives this part of the window: closing its children while the
    // base class is destroyed still activates windows, which must no longer reach us.
    disconnect(m_mdiArea, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------
// Menus, bars and their look

QAction *frmMain::addCommand(QMenu *menu, const char *name, const QString &caption, void (frmMain::*slot)(),
                             const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    menu->addAction(action);
    // The main window holds the actions too, so that their keys work wherever its focus is.
    addAction(action);
    return action;
}

void frmMain::addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void frmMain::createActions()
{
    QMenuBar *bar = menuBar();
    auto addMenu = [this](QWidget *holder, const char *name, const QString &caption) {
        auto *menu = new QMenu(caption, this);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        holder->addAction(menu->menuAction());
        return menu;
    };

    QMenu *file = addMenu(bar, "mnuFile", QStringLiteral("&File"));
    addCommand(file, "mnuFileNew", QStringLiteral("&New"), &frmMain::mnuFileNew_Click,
               QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(file, "mnuFileOpen", QStringLiteral("&Open..."), &frmMain::mnuFileOpen_Click,
               QKeySequence(Qt::CTRL | Qt::Key_O));
    addSeparator(file, "mnuFileBar0");
    addCommand(file, "mnuFileSave", QStringLiteral("&Save"), &frmMain::mnuFileSave_Click);
    addSeparator(file, "sep1");
    addCommand(file, "mnuFileExit", QStringLiteral("E&xit"), &frmMain::mnuFileExit_Click);

    QMenu *edit = addMenu(bar, "mnuEdit", QStringLiteral("&Edit"));
    addCommand(edit, "mnuEditCut", QStringLiteral("Cu&t"), &frmMain::mnuEditCut_Click,
               QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(edit, "mnuEditCopy", QStringLiteral("&Copy"), &frmMain::mnuEditCopy_Click,
               QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(edit, "mnuEditPaste", QStringLiteral("&Paste"), &frmMain::mnuEditPaste_Click,
               QKeySequence(Qt::CTRL | Qt::Key_V));

    QMenu *tools = addMenu(bar, "mnuTools", QStringLiteral("&Tools"));
    addCommand(tools, "mnuToolsGenerate", QStringLiteral("&Generate Ascii"), &frmMain::mnuToolsGenerate_Click,
               QKeySequence(Qt::Key_F3));
    addSeparator(tools, "sep6");
    QMenu *compress = addMenu(tools, "mnuCompress", QStringLiteral("&Compress"));
    addCommand(compress, "mnuCompressMac", QStringLiteral("&Compress Macro"), &frmMain::mnuCompressMac_Click);
    addCommand(compress, "mnuDeCompressMac", QStringLiteral("&DeCompress Macro"),
               &frmMain::mnuDeCompressMac_Click);
    QMenu *project = addMenu(tools, "mnuProject", QStringLiteral("Pr&oject"));
    addCommand(project, "mnuProjectCompile", QStringLiteral("&Make a Macro Project"),
               &frmMain::mnuProjectCompile_Click);
    addCommand(project, "mnuProjecto", QStringLiteral("&Open a Macro Project"), &frmMain::mnuProjecto_Click);
    addSeparator(project, "sep8");
    addCommand(project, "mnuProjectOpen", QStringLiteral("&Preview a Macro Project"),
               &frmMain::mnuProjectOpen_Click);
    addSeparator(tools, "sep3");
    QMenu *filters = addMenu(tools, "mnuFilters", QStringLiteral("&Effects"));
    addCommand(filters, "mnuFilterCompress", QStringLiteral("&Compress"), &frmMain::mnuFilterCompress_Click);
    addCommand(filters, "mnuFilterFlame", QStringLiteral("Fl&ame"), &frmMain::mnuFilterFlame_Click);
    addCommand(filters, "mnuFilterFlip", QStringLiteral("&Flip"), &frmMain::mnuFilterFlip_Click);

    m_mnuWindow = addMenu(bar, "mnuWindow", QStringLiteral("&Window"));
    addCommand(m_mnuWindow, "mnuWindowNewWindow", QStringLiteral("&New Window"),
               &frmMain::mnuWindowNewWindow_Click);
    addSeparator(m_mnuWindow, "mnuWindowBar0");
    addCommand(m_mnuWindow, "mnuWindowCascade", QStringLiteral("&Cascade"), &frmMain::mnuWindowCascade_Click);
    addCommand(m_mnuWindow, "mnuWindowTileHorizontal", QStringLiteral("Tile &Horizontal"),
               &frmMain::mnuWindowTileHorizontal_Click);
    addCommand(m_mnuWindow, "mnuWindowTileVertical", QStringLiteral("Tile &Vertical"),
               &frmMain::mnuWindowTileVertical_Click);
    addCommand(m_mnuWindow, "mnuWindowArrangeIcons", QStringLiteral("&Arrange Icons"),
               &frmMain::mnuWindowArrangeIcons_Click);
    m_windowFixedActions = m_mnuWindow->actions();
    connect(m_mnuWindow, &QMenu::aboutToShow, this, &frmMain::updateWindowMenu);

    QMenu *help = addMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    addCommand(help, "mnuHelpa", QStringLiteral("H&elp"), &frmMain::mnuHelpa_Click, QKeySequence(Qt::Key_F1));
    addSeparator(help, "sep5");
    addCommand(help, "mnuHelpAbout", QStringLiteral("&About "), &frmMain::mnuHelpAbout_Click);
}

void frmMain::createToolBars()
{
    m_tbToolBar = new QToolBar(this);
    m_tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_tbToolBar->setMovable(false);
    m_tbToolBar->setFloatable(false);
    m_tbToolBar->setIconSize(QSize(16, 16));
    m_tbToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tbToolBar->setFixedHeight(kBarHeight);
    m_tbToolBar->toggleViewAction()->setVisible(false);
    auto addButton = [this](const QString &key, const char *icon) {
        // One text is the button's key, its tool tip and its image's key.
        QAction *button =
            m_tbToolBar->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))), key);
        button->setObjectName(QStringLiteral("tb") + key);
        button->setData(key);
        button->setToolTip(key);
    };
    addButton(QStringLiteral("New"), "new");
    addButton(QStringLiteral("Open"), "open");
    addButton(QStringLiteral("Save"), "save");
    m_tbToolBar->addSeparator();
    addButton(QStringLiteral("Cut"), "cut");
    addButton(QStringLiteral("Copy"), "copy");
    addButton(QStringLiteral("Paste"), "paste");
    m_tbToolBar->addSeparator();
    m_tbToolBar->addSeparator();
    addButton(QStringLiteral("Help"), "help");
    connect(m_tbToolBar, &QToolBar::actionTriggered, this, &frmMain::tbToolBar_ButtonClick);
    addToolBar(Qt::TopToolBarArea, m_tbToolBar);
    addToolBarBreak(Qt::TopToolBarArea);

    // The palette bar holds no buttons, only the palette and two hidden scratch controls.
    m_Toolbar1 = new QToolBar(this);
    m_Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_Toolbar1->setMovable(false);
    m_Toolbar1->setFloatable(false);
    m_Toolbar1->toggleViewAction()->setVisible(false);
    auto *holder = new QWidget(m_Toolbar1);
    holder->setObjectName(QStringLiteral("Toolbar1Holder"));

    m_List1 = new ListBox(holder);
    m_List1->setObjectName(QStringLiteral("List1"));
    QFont paletteFont(QStringLiteral("Arial"));
    paletteFont.setPointSize(9);
    m_List1->setFont(paletteFont);
    m_List1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List1->setSortingEnabled(false);
    m_List1->setViewMode(QListView::ListMode);
    m_List1->setFlow(QListView::TopToBottom);
    m_List1->setWrapping(true);
    m_List1->setResizeMode(QListView::Adjust);
    m_List1->setUniformItemSizes(true);
    m_List1->setTextElideMode(Qt::ElideNone);
    m_List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = m_List1->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    m_List1->setPalette(white);
    const int rowHeight = QFontMetrics(paletteFont).height() + 2;
    const int frame = 2 * m_List1->frameWidth();
    const int scroll = m_List1->horizontalScrollBar()->sizeHint().height();
    m_List1->setGridSize(QSize((kPaletteWidth - frame) / kPaletteColumns, rowHeight));
    m_List1->setGeometry(3, 0, kPaletteWidth, kPaletteRows * rowHeight + frame + scroll + 1);
    m_List1->setItemDelegate(new ColumnCellDelegate(m_List1));
    connect(m_List1, &QListWidget::itemDoubleClicked, this, &frmMain::List1_DblClick);

    m_List2 = new ListBox(holder);
    m_List2->setObjectName(QStringLiteral("List2"));
    m_List2->setSortingEnabled(false);
    m_List2->hide();

    m_Text1 = new ScratchText(holder);
    m_Text1->setObjectName(QStringLiteral("Text1"));

    // The palette keeps its width; in a narrower window the bar shows as much of it as fits.
    holder->setFixedHeight(m_List1->height() + 2);
    holder->setMinimumWidth(0);
    holder->resize(m_List1->geometry().right() + 4, holder->height());
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Toolbar1->addWidget(holder);
    addToolBar(Qt::TopToolBarArea, m_Toolbar1);
}

void frmMain::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    static const char *const names[6] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6"};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QLatin1String(names[i]));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels[i]->setContentsMargins(3, 0, 3, 0);
        if (i == 0)
            bar->addWidget(m_panels[i], 1);
        else
            bar->addPermanentWidget(m_panels[i]);
    }
    m_panels[0]->setText(kWelcome);
    m_panels[3]->setText(QStringLiteral("NUM"));
    m_panels[4]->setText(QStringLiteral("INS"));
    m_panels[5]->setText(QStringLiteral("CAPS"));
    bar->installEventFilter(this);
    for (QLabel *panel : m_panels)
        panel->installEventFilter(this);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmMain::updateStatusPanels);
    m_clock->start();
    updateStatusPanels();
}

QStatusBar *frmMain::sbStatusBar() const
{
    return const_cast<frmMain *>(this)->statusBar();
}

void frmMain::updateStatusPanels()
{
    const QLocale locale = QLocale::system();
    m_panels[1]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_panels[2]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    updateKeyPanels();
}

void frmMain::updateKeyPanels()
{
    if (m_inDocumentBatch)
        return; // once, when the batch ends
    bool known = false;
    const bool num = lockLight("numlock", &known);
    if (known)
        m_numLock = num;
    const bool caps = lockLight("capslock", &known);
    if (known)
        m_capsLock = caps;
    // The Insert key switches the active document between inserting and overtyping;
    // the panel lights while it overtypes.
    const frmDocument *document = activeDocument();
    const bool overtype = document && document->rtfText()->overwriteMode();
    m_panels[3]->setEnabled(m_numLock);
    m_panels[4]->setEnabled(overtype);
    m_panels[5]->setEnabled(m_capsLock);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == m_mdiArea->viewport())
            m_panels[0]->setText(kWelcome);
        break;
    case QEvent::MouseButtonPress:
        if (watched == statusBar() || (watched && watched->parent() == statusBar()))
            m_panels[0]->setText(kStatusBarText);
        break;
    case QEvent::KeyPress: {
        // Where the system shows no keyboard lights, follow the lock keys as they are pressed.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_NumLock || key->key() == Qt::Key_CapsLock ||
                                     key->key() == Qt::Key_Insert)) {
            if (key->key() == Qt::Key_NumLock && watched == QApplication::focusWidget())
                m_numLock = !m_numLock;
            if (key->key() == Qt::Key_CapsLock && watched == QApplication::focusWidget())
                m_capsLock = !m_capsLock;
            QTimer::singleShot(0, this, &frmMain::updateKeyPanels);
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Files dropped on a document's text open too, rather than landing in it as their
        // names: the text boxes would take them as text.
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *drag = static_cast<QDropEvent *>(event);
        if (widget == this || !widget || widget->window() != this || droppedPaths(drag->mimeData()).isEmpty())
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (event->type() == QEvent::Drop)
            openDroppedFiles(droppedPaths(drag->mimeData()));
        return true;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Start-up and the document windows

void frmMain::pause(double seconds)
{
    // A monotonic clock: a wait across midnight ends like any other. The loop sleeps
    // between events instead of spinning.
    if (!(seconds > 0))
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(seconds * 1000.0);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (clock.elapsed() < total) {
        timer.start(int(qMin<qint64>(total - clock.elapsed(), INT_MAX)));
        loop.exec();
    }
}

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
    for (const QByteArray &item : paletteItems()) {
        auto *entry = new QListWidgetItem(cp1252::decode(item), m_List1);
        entry->setData(Qt::UserRole, item);
    }
}

frmDocument *frmMain::NewDocument()
{
    if (m_documentCount == INT_MAX)
        return nullptr;
    ++m_documentCount;
    auto *document = new frmDocument;
    const QString caption = QStringLiteral("Macro ") + QString::number(m_documentCount);
    document->setCloseQuestion([this](frmDocument *d) { return askBeforeClosing(d); });
    if (!m_inDocumentBatch)
        document->setWindowTitle(caption);
    auto *window = new QMdiSubWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(document);
    // Raising a window to the top makes the workspace look through all its windows
    // for ones that stay on top, in time that grows with the square of their number,
    // unless the raised window stays on top itself. Activating a window raises it and
    // the window it takes over from. When no window stays on top, a batch has both
    // carry the hint while that happens, which stacks them exactly as raising them
    // would; nothing else looks at the hint, and it is gone before the batch ends.
    const bool raiseDirectly = m_inDocumentBatch && m_batchRaisesDirectly;
    if (raiseDirectly)
        window->overrideWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    m_mdiArea->addSubWindow(window);
    window->setWindowIcon(document->windowIcon());
    placeNewWindow(window);
    if (m_inDocumentBatch) {
        // The window made before this one keeps an empty caption until the batch ends;
        // this one is shown without one and gets it once shown and active.
        if (!m_batchWindows.isEmpty() && m_batchWindows.last())
            m_batchWindows.last()->setWindowTitle(QString());
        m_batchWindows.append(window);
    }
    window->show();
    m_mdiArea->setActiveSubWindow(window);
    if (raiseDirectly) {
        if (m_batchRaised)
            m_batchRaised->overrideWindowFlags(m_batchRaised->windowFlags() & ~Qt::WindowStaysOnTopHint);
        m_batchRaised = window;
    }
    if (m_inDocumentBatch) {
        document->setWindowTitle(caption);
        return document; // the focus goes to the last window when the batch ends
    }
    document->rtfText()->setFocus();
    return document;
}

void frmMain::placeNewWindow(QMdiSubWindow *window)
{
    // New windows cascade from the top left of the visible workspace, one title bar
    // further each time, and start again at the top left when the next step would
    // leave the visible area.
    ensureWorkspaceLaidOut();
    const QSize space = m_mdiArea->viewport()->size();
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    // Small enough to leave room for a few steps, so that the windows' title bars show.
    const QSize room = space - QSize(3 * step, 3 * step);
    const QSize size = kDocumentSize.boundedTo(room).expandedTo(window->minimumSizeHint());
    QPoint at(m_nextCascadeStep * step, m_nextCascadeStep * step);
    if (at.x() + size.width() > space.width() || at.y() + size.height() > space.height()) {
        m_nextCascadeStep = 0;
        at = QPoint(0, 0);
    }
    ++m_nextCascadeStep;
    window->setGeometry(QRect(at, size));
}

void frmMain::ensureWorkspaceLaidOut()
{
    // Before the window is first shown its layout has not run, and the workspace has
    // no size yet: lay it out at the window's size now.
    if (!isVisible() && layout())
        layout()->activate();
}

frmMain::DocumentBatch::DocumentBatch(frmMain &main)
    : m_main(main), m_outermost(!main.m_inDocumentBatch), m_documentsBefore(main.m_documentCount)
{
    if (!m_outermost)
        return;
    m_main.m_inDocumentBatch = true;
    // Showing or activating a window repaints the title bars of all others, eliding
    // each caption anew, so a batch of n windows would elide n * n captions. An empty
    // caption costs nothing: every window of the workspace keeps an empty one while
    // the batch lives, except the one being filled.
    m_main.m_batchRaisesDirectly = true;
    for (QMdiSubWindow *window : m_main.m_mdiArea->subWindowList()) {
        window->setWindowTitle(QString());
        m_main.m_batchWindows.append(window);
        if (window->windowFlags() & Qt::WindowStaysOnTopHint)
            m_main.m_batchRaisesDirectly = false;
    }
}

frmMain::DocumentBatch::~DocumentBatch()
{
    if (!m_outermost)
        return;
    m_main.m_inDocumentBatch = false;
    if (QMdiSubWindow *raised = std::exchange(m_main.m_batchRaised, nullptr))
        raised->overrideWindowFlags(raised->windowFlags() & ~Qt::WindowStaysOnTopHint);
    for (const QPointer<QMdiSubWindow> &window : std::exchange(m_main.m_batchWindows, {})) {
        if (window && window->widget())
            window->setWindowTitle(window->widget()->windowTitle());
    }
    if (m_main.m_documentCount != m_documentsBefore) {
        if (frmDocument *document = m_main.activeDocument())
            document->rtfText()->setFocus();
    }
    m_main.updateKeyPanels();
}

QMdiSubWindow *frmMain::activeSubWindow() const
{
    // The current window stays current while the focus is in a tool window.
    return m_mdiArea->currentSubWindow();
}

frmDocument *frmMain::activeDocument() const
{
    QMdiSubWindow *window = activeSubWindow();
    return window ? qobject_cast<frmDocument *>(window->widget()) : nullptr;
}

QList<frmDocument *> frmMain::documents() const
{
    QList<frmDocument *> out;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *document = qobject_cast<frmDocument *>(window->widget()))
            out.append(document);
    }
    return out;
}

void frmMain::updateWindowMenu()
{
    const QList<QAction *> actions = m_mnuWindow->actions();
    for (QAction *action : actions) {
        if (!m_windowFixedActions.contains(action)) {
            m_mnuWindow->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_mnuWindow->addSeparator()->setObjectName(QStringLiteral("mnuWindowListBar"));
    QMdiSubWindow *current = activeSubWindow();
    for (QMdiSubWindow *window : windows) {
        QString caption = window->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_mnuWindow->addAction(caption);
        action->setCheckable(true);
        action->setChecked(window == current);
        connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window)
                m_mdiArea->setActiveSubWindow(window);
        });
    }
}

// ---------------------------------------------------------------------------------------
// Files and the clipboard

void frmMain::mnuFileNew_Click()
{
    NewDocument();
}

void frmMain::mnuWindowNewWindow_Click()
{
    NewDocument();
}

void frmMain::mnuFileOpen_Click()
{
    // The window made here stays open whatever the dialog answers.
    if (!activeDocument())
        NewDocument();
    m_dlgCommonDialog.Filter = QString::fromUtf8(kDocumentFilter);
    m_dlgCommonDialog.FilterIndex = 2;
    if (!m_prompter->showOpen(this, m_dlgCommonDialog))
        return;
    const QString path = m_dlgCommonDialog.FileName;
    if (path.isEmpty())
        return;
    OpenFile(path);
    if (frmDocument *document = activeDocument())
        document->setWindowTitle(path);
}

void frmMain::OpenFile(const QString &path)
{
    frmDocument *document = NewDocument();
    if (!document)
        return;
    QByteArray text;
    QString error;
    if (!readDocumentFile(path, &text, &error)) {
        m_prompter->message(this, error, Prompter::Icon::Warning);
        return;
    }
    document->rtfText()->setText(text);
}

// ---------------------------------------------------------------------------------------
// Files dropped on the window

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedPaths(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (droppedPaths(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    openDroppedFiles(paths);
}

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
            openMacroProjectFile(*this, path);
        } else {
            // No window is made once the document counter is spent.
            const int opened = m_documentCount;
            OpenFile(path);
            frmDocument *document = activeDocument();
            if (document && m_documentCount != opened)
                document->setWindowTitle(path);
        }
    }
}

void frmMain::mnuFileSave_Click()
{
    saveActiveDocument();
}

bool frmMain::saveActiveDocument()
{
    // With no document there is nothing to write, and no reason to ask for a name.
    if (!activeDocument())
        return false;
    m_dlgCommonDialog.Filter = QString::fromUtf8(kDocumentFilter);
    m_dlgCommonDialog.FilterIndex = 2;
    if (!m_prompter->showSave(this, m_dlgCommonDialog))
        return false;
    const QString path = m_dlgCommonDialog.FileName;
    if (path.isEmpty())
        return false;
    // The dialog keeps the last name it was given, often another document's file: a
    // file that is there is replaced only when the user says so.
    const QFileInfo target(path);
    if ((target.exists() || target.isSymLink())
        && !m_prompter->ask(this,
                            QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(displayPath(path)),
                            QStringLiteral("Replace"), QStringLiteral("Cancel")))
        return false;
    return CloseFile(path);
}

bool frmMain::CloseFile(const QString &path)
{
    frmDocument *document = activeDocument();
    if (!document)
        return false;
    QString error;
    if (!writeDocumentFile(path, document->rtfText()->Text(), &error)) {
        m_prompter->message(this, error, Prompter::Icon::Warning);
        return false;
    }
    document->rtfText()->markSaved();
    return true;
}

void frmMain::mnuEditCut_Click()
{
    frmDocument *document = activeDocument();
    if (!document)
        return;
    QGuiApplication::clipboard()->setText(cp1252::decode(document->rtfText()->SelText()));
    document->rtfText()->setSelText({});
}

void frmMain::mnuEditCopy_Click()
{
    if (frmDocument *document = activeDocument())
        QGuiApplication::clipboard()->setText(cp1252::decode(document->rtfText()->SelText()));
}

void frmMain::mnuEditPaste_Click()
{
    if (frmDocument *document = activeDocument())
        document->rtfText()->pasteText(QGuiApplication::clipboard()->text());
}

void frmMain::List1_DblClick()
{
    const QListWidgetItem *item = m_List1->currentItem();
    frmDocument *document = activeDocument();
    if (!item || !document)
        return;
    document->rtfText()->setSelText(item->data(Qt::UserRole).toByteArray());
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
        for (QMdiSubWindow *window : m_mdiArea->subWindowList()) {
            if (window->widget() == document)
                m_mdiArea->setActiveSubWindow(window);
        }
        return activeDocument() == document && saveActiveDocument();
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
    const QList<QWidget *> tools = {m_Form1, m_Form2, m_Form3, m_Form4, m_frmHelp};
    for (QWidget *tool : tools) {
        if (tool)
            tool->close();
    }
    event->accept();
}

void frmMain::mnuFileExit_Click()
{
    close();
}

// ---------------------------------------------------------------------------------------
// Arrangement

void frmMain::mnuWindowCascade_Click()
{
    m_mdiArea->cascadeSubWindows();
    // New windows go on from the top left.
    m_nextCascadeStep = 0;
}

void frmMain::mnuWindowTileHorizontal_Click()
{
    tile(m_mdiArea, false);
}

void frmMain::mnuWindowTileVertical_Click()
{
    tile(m_mdiArea, true);
}

void frmMain::mnuWindowArrangeIcons_Click()
{
    // Minimised windows line up from the bottom left corner of the workspace.
    const QRect space = m_mdiArea->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        if (x > 0 && x + window->width() > space.width())
            x = 0;
        window->move(x, space.height() - window->height());
        x += window->width();
    }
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

template <typename Window> Window *frmMain::showToolWindow(QPointer<Window> &slot, Window *(frmMain::*make)())
{
    if (!slot) {
        Window *window = (this->*make)();
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window of its own, never a child inside the main window.
        window->setWindowFlag(Qt::Window, true);
        keepOnTop(window);
        slot = window;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

Form1 *frmMain::makeForm1()
{
    return new Form1(*m_prompter, this);
}
Form2 *frmMain::makeForm2()
{
    return new Form2(*m_prompter, this);
}
Form3 *frmMain::makeForm3()
{
    return new Form3(*m_prompter, this);
}
Form4 *frmMain::makeForm4()
{
    return new Form4(*m_prompter, this);
}
frmHelp *frmMain::makeHelp()
{
    return new frmHelp(this);
}

void frmMain::mnuCompressMac_Click()
{
    showToolWindow(m_Form1, &frmMain::makeForm1);
}

void frmMain::mnuDeCompressMac_Click()
{
    showToolWindow(m_Form2, &frmMain::makeForm2);
}

void frmMain::mnuProjectCompile_Click()
{
    showToolWindow(m_Form3, &frmMain::makeForm3);
}

void frmMain::mnuProjectOpen_Click()
{
    showToolWindow(m_Form4, &frmMain::makeForm4);
}

void frmMain::mnuHelpa_Click()
{
    showToolWindow(m_frmHelp, &frmMain::makeHelp);
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

void frmMain::mnuProjecto_Click()
{
    openMacroProject(*this);
}

// ---------------------------------------------------------------------------------------
// The generator and the effects

// Each command acts on the document that is active when it runs and does nothing when
// there is none. An effect reads the whole text, computes the result in Text1 in one
// pass, and puts it back as one step that Undo takes back.

QByteArray frmMain::fn5128(QByteArrayView text) const
{
    return glyphsmith::fn5128(text);
}

QByteArray frmMain::fn5198(QByteArrayView text) const
{
    return glyphsmith::fn5198(text);
}

void frmMain::mnuToolsGenerate_Click()
{
    if (frmDocument *document = activeDocument())
        document->rtfText()->setSelText(buildDecoratedLine(m_drawSource()));
}

void frmMain::mnuFilterCompress_Click()
{
    frmDocument *document = activeDocument();
    if (!document)
        return;
    m_Text1->setText(document->rtfText()->Text());
    m_Text1->setText(fn5198(m_Text1->Text()));
    document->rtfText()->replaceAllText(m_Text1->Text());
}

void frmMain::mnuFilterFlame_Click()
{
    frmDocument *document = activeDocument();
    if (!document)
        return;
    m_Text1->setText(applyFlame(document->rtfText()->Text()));
    document->rtfText()->replaceAllText(m_Text1->Text());
}

void frmMain::mnuFilterFlip_Click()
{
    frmDocument *document = activeDocument();
    if (!document)
        return;
    m_Text1->setText(flipText(document->rtfText()->Text()));
    document->rtfText()->replaceAllText(m_Text1->Text());
}

} // namespace glyphsmith
