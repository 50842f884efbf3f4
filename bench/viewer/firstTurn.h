#pragma once
// The end point of the start-up benchmark, the same in both programs it compares.

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>

/// Once the event loop runs, at its first turn (a zero timer, queued after the window's
/// show), prints "turn <monotonic ns>" and quits.
inline void reportFirstTurnAndQuit()
{
    QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("turn %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
