#include "eventwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <climits>

namespace glyphsmith {

void waitWithEventsFlowing(double seconds)
{
    if (!(seconds > 0))
        return;
    // A monotonic clock, unlike the time of day, does not start again at midnight.
    QElapsedTimer clock;
    clock.start();
    const qint64 total = qint64(seconds * 1000.0);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (clock.elapsed() < total) {
        timer.start(int(qMin<qint64>(total - clock.elapsed(), INT_MAX)));
        loop.exec();
    }
}

} // namespace glyphsmith
