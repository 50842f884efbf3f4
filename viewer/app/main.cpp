#include "Database.h"
#include "basMain.h"
#include "fmap.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {
void describeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvena"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.0"));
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
    const int result = QApplication::exec();
    delete basMain::state().mainWindow;
    basMain::state().mainWindow = nullptr;
    basMain::state().MotorwayDatabase.reset();
    return result;
}
