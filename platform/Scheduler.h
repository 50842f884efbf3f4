// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QtGlobal>
#include <functional>

namespace grivo {

/**
 * The clock and the event loop as long operations see them: the tracing, its waits and the
 * line fit read the time, let pending events run and sleep only through this interface, so
 * tests can drive them with a fake clock instead of sleeping.
 *
 * The library uses current(), which is the real event loop unless a test installs another
 * scheduler with setCurrent(). Not part of the installed interface.
 *
 * @code
 * grivo::Scheduler &scheduler = grivo::Scheduler::current();
 * scheduler.wait(delay, [&] { return flagExit; }); // the pause before one step
 * @endcode
 */
class Scheduler
{
public:
    virtual ~Scheduler();

    /// Whole milliseconds on a steady clock; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    /// Lets the pending events run once; their handlers run nested inside the caller.
    virtual void letEventsRun() = 0;
    /// As letEventsRun(), but at most once per millisecond tick: for loops that would
    /// otherwise poll the event loop thousands of times a second for nothing.
    void letEventsRunSoon() { letEventsRunOncePerTick(nowMs()); }
    /// letEventsRunSoon() for a caller that has read the clock already (tickMs, from nowMs()).
    virtual void letEventsRunOncePerTick(qint64 tickMs);
    /// Whether letEventsRunOncePerTick(tickMs) would let events run, so a caller can skip
    /// what it prepares for them (such as watching for its own destruction) when it would not.
    virtual bool isNewTick(qint64 tickMs) const { return tickMs != m_lastSoonRunMs; }
    /// Sleeps until nowMs() reaches dueMs or an event arrives, and lets what arrived run.
    /// May return early; callers check their condition and sleep again.
    virtual void sleepUntil(qint64 dueMs) = 0;

    /// The pause before a tracing step that began at startMs (a nowMs() reading): lets events
    /// run at least once, then sleeps until more than delayMs milliseconds have passed since
    /// then (the first tick past start plus delayMs) or until stop() returns true. A delay of 0
    /// only lets events run. Returns the clock as last read, so a caller stepping in a loop
    /// can begin its next step with it instead of reading the clock again.
    qint64 wait(float delayMs, const std::function<bool()> &stop, qint64 startMs);
    qint64 wait(float delayMs, const std::function<bool()> &stop) { return wait(delayMs, stop, nowMs()); }

    /// The scheduler in use; the real event loop unless replaced.
    static Scheduler &current();
    /// Installs another scheduler (not owned), for tests; nullptr restores the real one.
    static void setCurrent(Scheduler *scheduler);

private:
    qint64 m_lastSoonRunMs = -1; // the tick of the last letEventsRunSoon() that ran events
};

} // namespace grivo
