// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Start-up time (process start to the first turn of the event loop after the window is shown)
// and peak memory of Corvena against a bare Qt window program, in alternating runs of one
// session. Meant to run under one X server for the whole session (scripts/bench.sh starts
// Xvfb): the offscreen platform skips the window system and its timings are mostly noise.
// Not a test: it only prints figures.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Sample {
    double startupMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the program and reads the monotonic and CPU times it prints at its first event-loop turn.
bool runOnce(const std::string &program, Sample &sample)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto at = text.find("turn ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    std::size_t end = 0;
    const std::string times = text.substr(at + 5);
    sample.startupMs = double(std::stoll(times, &end) - started) / 1e6;
    sample.cpuMs = double(std::stoll(times.substr(end))) / 1e6;
    sample.peakMb = double(usage.ru_maxrss) / 1024.0;
    return true;
}

// The value below which the given fraction of the values lie, interpolated between ranks.
double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double rank = fraction * double(values.size() - 1);
    const auto below = std::size_t(rank);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (rank - double(below)) * (values[above] - values[below]);
}

struct Spread {
    double median, q1, q3;
};

Spread spreadOf(const std::vector<double> &values)
{
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75)};
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string corvena = QDir(folder).filePath(QStringLiteral("corvena_startup")).toStdString();
    const std::string bare = QDir(folder).filePath(QStringLiteral("bare_window")).toStdString();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;

    // Qt warns on every start without a runtime folder; give both programs the same private one.
    QTemporaryDir runtimeFolder;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtimeFolder.isValid()) {
        QFile::setPermissions(runtimeFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    }

    std::vector<double> corvenaMs, bareMs, pairRatios, corvenaCpu, bareCpu, corvenaMb, bareMb;
    for (int i = 0; i <= runs; ++i) {
        // Which program starts first swaps from pair to pair, so neither always finds the
        // caches as the other left them.
        Sample c, b;
        const bool corvenaFirst = i % 2 == 0;
        const bool ran = corvenaFirst ? runOnce(corvena, c) && runOnce(bare, b) : runOnce(bare, b) && runOnce(corvena, c);
        if (!ran) {
            std::fprintf(stderr, "a program did not report its window (is a display or QT_QPA_PLATFORM set?)\n");
            return 1;
        }
        if (i == 0)
            continue; // the first pair warms the file cache
        corvenaMs.push_back(c.startupMs);
        bareMs.push_back(b.startupMs);
        pairRatios.push_back(c.startupMs / b.startupMs);
        corvenaCpu.push_back(c.cpuMs);
        bareCpu.push_back(b.cpuMs);
        corvenaMb.push_back(c.peakMb);
        bareMb.push_back(b.peakMb);
    }
    const Spread cMs = spreadOf(corvenaMs), bMs = spreadOf(bareMs), ratios = spreadOf(pairRatios);
    const Spread cCpu = spreadOf(corvenaCpu), bCpu = spreadOf(bareCpu);
    const Spread cMb = spreadOf(corvenaMb), bMb = spreadOf(bareMb);
    std::printf("%-32s %16s %16s %7s\n", "median [interquartile range]", "Corvena", "bare window", "ratio");
    std::printf("%-32s %6.1f [%5.1f-%5.1f] %6.1f [%5.1f-%5.1f] %7.2f\n", "start-up to first turn, ms", cMs.median,
                cMs.q1, cMs.q3, bMs.median, bMs.q1, bMs.q3, cMs.median / bMs.median);
    std::printf("%-32s %16s %16s %7.2f  [%.2f-%.2f]\n", "  same, ratio within each pair", "", "", ratios.median,
                ratios.q1, ratios.q3);
    // The work done, all threads together, whatever else the machine runs meanwhile.
    std::printf("%-32s %6.1f [%5.1f-%5.1f] %6.1f [%5.1f-%5.1f] %7.2f\n", "CPU time to first turn, ms", cCpu.median,
                cCpu.q1, cCpu.q3, bCpu.median, bCpu.q1, bCpu.q3, cCpu.median / bCpu.median);
    std::printf("%-32s %6.1f [%5.1f-%5.1f] %6.1f [%5.1f-%5.1f] %7.2f\n", "peak memory, MB", cMb.median, cMb.q1,
                cMb.q3, bMb.median, bMb.q1, bMb.q3, cMb.median / bMb.median);
    std::printf("(%d alternating pairs after a warm-up pair, platform %s)\n", runs,
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData() : "default");
    std::printf("ROW | %-58s | %10.1f ms       | %10.1f ms       | %6.2fx | <= 1.2x\n",
                "Corvena start-up to its first turn vs a bare window", cMs.median, bMs.median, cMs.median / bMs.median);
    return 0;
}
