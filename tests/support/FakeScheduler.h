// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "Scheduler.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>
#include <functional>
#include <map>

/// A scheduler on a fake clock, for tests that must not sleep. Time moves only when the code
/// under test sleeps: the clock jumps to the wake-up time, or to the time of an action
/// scheduled with at() when that comes first, as an event arriving would wake the sleeper.
/// Every chance for events runs the actions that are due, the onEventsRun hook and Qt's own
/// pending events; nothing is throttled, so each chance is one a test can use.
class FakeScheduler : public grivo::Scheduler
{
public:
    struct Sleep {
        qint64 from;
        qint64 until;   ///< the wake-up time asked for
    };

    qint64 nowMs() const override { return now; }

    void letEventsRun() override
    {
        ++eventRuns;
        const int run = eventRuns;
        // Taken out before it runs: an action may start a nested tracing that runs events.
        while (!actions.empty() && actions.begin()->first <= now) {
            const std::function<void()> action = actions.begin()->second;
            actions.erase(actions.begin());
            action();
        }
        if (onEventsRun)
            onEventsRun(run);
        QCoreApplication::processEvents();
    }

    void letEventsRunOncePerTick(qint64) override { letEventsRun(); }
    bool isNewTick(qint64) const override { return true; }

    void sleepUntil(qint64 dueMs) override
    {
        sleeps.append({now, dueMs});
        qint64 wake = dueMs;
        if (!actions.empty())
            wake = std::min(wake, actions.begin()->first);
        now = std::max(now, wake);
        letEventsRun();
    }

    /// Runs action as an event at the first chance at or after the time ms.
    void at(qint64 ms, std::function<void()> action) { actions.emplace(ms, std::move(action)); }

    qint64 now = 1000;
    int eventRuns = 0;
    QList<Sleep> sleeps;
    /// Called at every chance for events with its 1-based number.
    std::function<void(int run)> onEventsRun;

private:
    std::multimap<qint64, std::function<void()>> actions;
};
