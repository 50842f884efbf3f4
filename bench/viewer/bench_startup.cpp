// Start-up time (process start to the window shown) and peak memory of Corvena against a bare
// Qt window program, runs alternating, in one run. Not a test: it only prints figures.
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Sample {
    double startupMs = 0;
    double peakMb = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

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
    const auto at = text.find("shown ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    sample.startupMs = (std::stoll(text.substr(at + 6)) - started) / 1e6;
    sample.peakMb = usage.ru_maxrss / 1024.0;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string corvena = QDir(folder).filePath(QStringLiteral("corvena_startup")).toStdString();
    const std::string bare = QDir(folder).filePath(QStringLiteral("bare_window")).toStdString();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    std::vector<double> corvenaMs, bareMs, corvenaMb, bareMb;
    for (int i = 0; i < runs + 1; ++i) {
        Sample c, b;
        if (!runOnce(corvena, c) || !runOnce(bare, b)) {
            std::fprintf(stderr, "a program did not report its window (is a display or QT_QPA_PLATFORM set?)\n");
            return 1;
        }
        if (i == 0)
            continue; // the first pair warms the file cache
        corvenaMs.push_back(c.startupMs);
        bareMs.push_back(b.startupMs);
        corvenaMb.push_back(c.peakMb);
        bareMb.push_back(b.peakMb);
    }
    const double cMs = median(corvenaMs), bMs = median(bareMs), cMb = median(corvenaMb), bMb = median(bareMb);
    std::printf("%-22s %12s %12s %8s\n", "medians of runs", "Corvena", "bare window", "ratio");
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "start-up to shown, ms", cMs, bMs, cMs / bMs);
    std::printf("%-22s %12.1f %12.1f %8.2f\n", "peak memory, MB", cMb, bMb, cMb / bMb);
    std::printf("(%d runs each, alternating, platform %s)\n", runs,
                qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData() : "default");
    return 0;
}
