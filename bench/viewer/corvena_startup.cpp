// Corvena's start-up as its main runs it, up to the first turn of the event loop, when the
// window is on screen: prints "shown <monotonic ns>" then and quits. Started by bench_startup.
#include "basMain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    basMain::DescribeProgram();
    if (!basMain::Main(QCoreApplication::applicationDirPath()))
        return 1;
    QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int result = QApplication::exec();
    basMain::ReleaseProgram();
    return result;
}
