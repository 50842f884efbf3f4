#include "EventLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace grivo::platform {

namespace {
double lastEventsRunMs = -1e9;
constexpr double EventsRunIntervalMs = 1.0;
} // namespace

void letEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEventsRunMs = monotonicMs();
}

void letEventsRunSoon()
{
    if (monotonicMs() - lastEventsRunMs >= EventsRunIntervalMs)
        letEventsRun();
}

double monotonicMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void waitUntil(double dueMs, const std::function<bool()> &stop)
{
    letEventsRun();
    // One timer for the whole wait: its only job is to wake the blocked event loop.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        if (stop())
            return;
        const double remaining = dueMs - monotonicMs();
        if (remaining < 0)
            return;
        if (remaining < 1.0) {
            // Qt timers count whole milliseconds; the last fraction is slept out directly.
            QThread::usleep(static_cast<unsigned long>(std::ceil(remaining * 1000.0)));
            letEventsRun();
            continue;
        }
        wake.start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void beep()
{
    QApplication::beep();
}

} // namespace grivo::platform
