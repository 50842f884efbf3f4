// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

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

void Scheduler::letEventsRunOncePerTick(qint64 tickMs)
{
    if (tickMs == m_lastSoonRunMs)
        return;
    m_lastSoonRunMs = tickMs;
    letEventsRun();
}

qint64 Scheduler::wait(float delayMs, const std::function<bool()> &stop, qint64 startMs)
{
    letEventsRun();
    qint64 now = nowMs();
    if (delayMs <= 0)
        return now;
    // "More than delay milliseconds have passed" on a clock of whole milliseconds.
    const qint64 due = startMs + qint64(std::floor(delayMs)) + 1;
    while (!stop() && now < due) {
        sleepUntil(due);
        now = nowMs();
    }
    return now;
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
