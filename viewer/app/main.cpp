#include "Database.h"
#include "basMain.h"
#include "fmap.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvena"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
}
// The start-up benchmark asks for the moment the window is on screen, then for the end.
void reportWhenShown()
{
    if (!qEnvironmentVariableIsSet("CORVENA_REPORT_SHOWN"))
        return;
    QTimer::singleShot(0, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}
} // namespace

int main(int argc, char *argv[])
{
    {
        // --version and --help answer without a display.
        QCoreApplication console(argc, argv);
        describeProgram();
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Corvena - Italia: la rete autostradale italiana"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.process(console);
    }

    QApplication app(argc, argv);
    describeProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("Corvena - Italia"));
    QApplication::setDesktopFileName(QStringLiteral("corvena"));

    if (!basMain::Main(QCoreApplication::applicationDirPath()))
        return 1;
    reportWhenShown();
    const int result = QApplication::exec();
    delete basMain::state().mainWindow;
    basMain::state().mainWindow = nullptr;
    basMain::state().MotorwayDatabase.reset();
    return result;
}
