/*
 * Takes drags of local files anywhere on one window and hands their paths to a callback. A filter
 * installed on the whole application sees every drag event, keeps only those aimed at a widget of
 * that window, and accepts them as copies. Only a drop calls the callback. Drags of anything else,
 * or aimed at other windows, are returned unhandled.
 */
#include "filedrop.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace glyphsmith {

FileDropTarget::FileDropTarget(QWidget *window, std::function<void(const QStringList &)> open)
    : QObject(window), m_window(window), m_open(std::move(open))
{
    window->setAcceptDrops(true);
    // Every widget of the window: the drag goes to whichever is under the pointer.
    QCoreApplication::instance()->installEventFilter(this);
}

FileDropTarget::~FileDropTarget()
{
    // The filter is application-wide, so it must be removed or events would keep reaching a
    // destroyed object.
    QCoreApplication::instance()->removeEventFilter(this);
}

QStringList FileDropTarget::droppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // A single non-local address makes the whole drag count as something else, so it goes on
        // unhandled.
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *drag = static_cast<QDropEvent *>(event);
    if (!widget || widget->window() != m_window)
        return false;
    const QStringList paths = droppedPaths(drag->mimeData());
    if (paths.isEmpty())
        return false;
    // Enter and move must be accepted as well, or the drop never arrives.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        m_open(paths);
    return true;
}

} // namespace glyphsmith
