#include "toolwindow.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>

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

void runProgress(QProgressBar *bar)
{
    if (bar->value() == 100)
        bar->setValue(0);
    while (bar->value() < 100)
        bar->setValue(std::min(100, bar->value() + 20));
}

} // namespace glyphsmith
