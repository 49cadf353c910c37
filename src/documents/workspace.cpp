#include "workspace.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"

#include <QAction>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

#include <climits>
#include <utility>

namespace glyphsmith {
namespace {

// A new document window's size, when the workspace has room for it.
constexpr QSize kDocumentSize(440, 280);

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

} // namespace

Workspace::Workspace(QWidget *parent) : QMdiArea(parent)
{
    setObjectName(QStringLiteral("mdiArea"));
    setBackground(palette().brush(QPalette::Dark));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    connect(this, &QMdiArea::subWindowActivated, this, [this] {
        if (!m_inBatch)
            Q_EMIT activeDocumentChanged();
    });
}

bool Workspace::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        Q_EMIT mouseMovedOverEmptySpace();
    return QMdiArea::viewportEvent(event);
}

frmDocument *Workspace::newDocument()
{
    if (m_documentCount == INT_MAX)
        return nullptr;
    ++m_documentCount;
    auto *document = new frmDocument;
    const QString caption = QStringLiteral("Macro ") + QString::number(m_documentCount);
    document->setCloseQuestion([this](frmDocument *d) { return !m_closeQuestion || m_closeQuestion(d); });
    if (!m_inBatch)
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
    const bool raiseDirectly = m_inBatch && m_batchRaisesDirectly;
    if (raiseDirectly)
        window->overrideWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    addSubWindow(window);
    window->setWindowIcon(document->windowIcon());
    placeNewWindow(window);
    if (m_inBatch) {
        // The window made before this one keeps an empty caption until the batch ends;
        // this one is shown without one and gets it once shown and active.
        if (!m_batchWindows.isEmpty() && m_batchWindows.last())
            m_batchWindows.last()->setWindowTitle(QString());
        m_batchWindows.append(window);
    }
    window->show();
    setActiveSubWindow(window);
    if (raiseDirectly) {
        if (m_batchRaised)
            m_batchRaised->overrideWindowFlags(m_batchRaised->windowFlags() & ~Qt::WindowStaysOnTopHint);
        m_batchRaised = window;
    }
    Q_EMIT documentAdded(document);
    if (m_inBatch) {
        document->setWindowTitle(caption);
        return document; // the focus goes to the last window when the batch ends
    }
    document->rtfText()->setFocus();
    return document;
}

void Workspace::placeNewWindow(QMdiSubWindow *window)
{
    // New windows cascade from the top left of the visible workspace, one title bar
    // further each time, and start again at the top left when the next step would
    // leave the visible area. Before the workspace is first shown it has no size of
    // its own yet: its windows are placed again when it shows.
    if (!isVisible()) {
        window->setGeometry(QRect(QPoint(0, 0), kDocumentSize));
        m_placedBeforeShown.append(window);
        return;
    }
    const QSize space = viewport()->size();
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

void Workspace::showEvent(QShowEvent *event)
{
    QMdiArea::showEvent(event);
    for (const QPointer<QMdiSubWindow> &window : std::exchange(m_placedBeforeShown, {})) {
        if (window)
            placeNewWindow(window);
    }
}

Workspace::Batch::Batch(Workspace &workspace)
    : m_workspace(workspace), m_outermost(!workspace.m_inBatch), m_documentsBefore(workspace.m_documentCount)
{
    if (!m_outermost)
        return;
    m_workspace.m_inBatch = true;
    // Showing or activating a window repaints the title bars of all others, eliding
    // each caption anew, so a batch of n windows would elide n * n captions. An empty
    // caption costs nothing: every window of the workspace keeps an empty one while
    // the batch lives, except the one being filled.
    m_workspace.m_batchRaisesDirectly = true;
    for (QMdiSubWindow *window : m_workspace.subWindowList()) {
        window->setWindowTitle(QString());
        m_workspace.m_batchWindows.append(window);
        if (window->windowFlags() & Qt::WindowStaysOnTopHint)
            m_workspace.m_batchRaisesDirectly = false;
    }
}

Workspace::Batch::~Batch()
{
    if (!m_outermost)
        return;
    m_workspace.m_inBatch = false;
    if (QMdiSubWindow *raised = std::exchange(m_workspace.m_batchRaised, nullptr))
        raised->overrideWindowFlags(raised->windowFlags() & ~Qt::WindowStaysOnTopHint);
    for (const QPointer<QMdiSubWindow> &window : std::exchange(m_workspace.m_batchWindows, {})) {
        if (window && window->widget())
            window->setWindowTitle(window->widget()->windowTitle());
    }
    if (m_workspace.m_documentCount != m_documentsBefore) {
        if (frmDocument *document = m_workspace.activeDocument())
            document->rtfText()->setFocus();
    }
    Q_EMIT m_workspace.activeDocumentChanged();
}

frmDocument *Workspace::activeDocument() const
{
    // The current window stays current while the focus is in a tool window.
    QMdiSubWindow *window = currentSubWindow();
    return window ? qobject_cast<frmDocument *>(window->widget()) : nullptr;
}

QList<frmDocument *> Workspace::documents() const
{
    QList<frmDocument *> out;
    for (QMdiSubWindow *window : subWindowList(QMdiArea::CreationOrder)) {
        if (auto *document = qobject_cast<frmDocument *>(window->widget()))
            out.append(document);
    }
    return out;
}

QMdiSubWindow *Workspace::subWindowOf(const frmDocument *document) const
{
    for (QMdiSubWindow *window : subWindowList()) {
        if (window->widget() == document)
            return window;
    }
    return nullptr;
}

void Workspace::activate(frmDocument *document)
{
    if (QMdiSubWindow *window = subWindowOf(document))
        setActiveSubWindow(window);
}

void Workspace::cascade()
{
    cascadeSubWindows();
    // New windows go on from the top left.
    m_nextCascadeStep = 0;
}

void Workspace::tileHorizontally()
{
    tile(this, false);
}

void Workspace::tileVertically()
{
    tile(this, true);
}

void Workspace::arrangeIcons()
{
    // Minimised windows line up from the bottom left corner of the workspace.
    const QRect space = viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *window : subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        if (x > 0 && x + window->width() > space.width())
            x = 0;
        window->move(x, space.height() - window->height());
        x += window->width();
    }
}

void Workspace::fillWindowMenu(QMenu *menu, const QList<QAction *> &fixed)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!fixed.contains(action)) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> windows = subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    menu->addSeparator()->setObjectName(QStringLiteral("mnuWindowListBar"));
    QMdiSubWindow *current = currentSubWindow();
    for (QMdiSubWindow *window : windows) {
        QString caption = window->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(window == current);
        connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (window)
                setActiveSubWindow(window);
        });
    }
}

} // namespace glyphsmith
