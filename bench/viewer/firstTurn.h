// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once
// The end point of the start-up benchmark, the same in both programs it compares.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>

/// Once the event loop runs, at its first turn (a zero timer, queued after the window's
/// show), prints "turn <monotonic ns> <CPU ns of all the process's threads>" and quits.
inline void reportFirstTurnAndQuit()
{
    QTimer::singleShot(0, [] {
        const auto ns = [](clockid_t clock) {
            timespec now{};
            clock_gettime(clock, &now);
            return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        };
        std::printf("turn %lld %lld\n", ns(CLOCK_MONOTONIC), ns(CLOCK_PROCESS_CPUTIME_ID));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
