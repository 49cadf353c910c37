#include "toolwindow.h"

#include <QWidget>

namespace glyphsmith {

void keepOnTop(QWidget *window)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const bool shown = window->isVisible();
    const QRect geometry = window->geometry();
    // Changing a window's flags hides it; put it back where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) {
        window->setGeometry(geometry);
        window->show();
    }
}

} // namespace glyphsmith
