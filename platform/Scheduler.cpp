#include "Scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace grivo {

namespace {

/// Qt's event loop and the steady clock truncated to whole milliseconds. A wait sleeps in
/// the event loop until a precise timer or an event wakes it; it never spins.
class EventLoopScheduler : public Scheduler
{
public:
    qint64 nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void letEventsRun() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    void sleepUntil(qint64 dueMs) override
    {
        const qint64 remaining = dueMs - nowMs();
        if (remaining <= 0) {
            letEventsRun();
            return;
        }
        // The timer's only job is to wake the blocked event loop when the tick is due.
        QTimer wake;
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(int(remaining));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

Scheduler *installed = nullptr; // not owned

EventLoopScheduler &eventLoopScheduler()
{
    static EventLoopScheduler instance;
    return instance;
}

} // namespace

Scheduler::~Scheduler() = default;

void Scheduler::letEventsRunSoon()
{
    const qint64 now = nowMs();
    if (now == m_lastSoonRunMs)
        return;
    m_lastSoonRunMs = now;
    letEventsRun();
}

void Scheduler::wait(float delayMs, const std::function<bool()> &stop)
{
    const qint64 start = nowMs();
    letEventsRun();
    if (delayMs <= 0)
        return;
    // "More than delay milliseconds have passed" on a clock of whole milliseconds.
    const qint64 due = start + qint64(std::floor(delayMs)) + 1;
    while (!stop() && nowMs() < due)
        sleepUntil(due);
}

Scheduler &Scheduler::current()
{
    return installed ? *installed : eventLoopScheduler();
}

void Scheduler::setCurrent(Scheduler *scheduler)
{
    installed = scheduler;
}

} // namespace grivo
