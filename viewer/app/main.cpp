#include "basMain.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    {
        // --version and --help answer without a display.
        QCoreApplication console(argc, argv);
        basMain::DescribeProgram();
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Corvena - Italia: la rete autostradale italiana"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.process(console);
    }

    // No application display name: Qt would append it to every title the desktop shows.
    QApplication app(argc, argv);
    basMain::DescribeProgram();

    if (!basMain::Main(QCoreApplication::applicationDirPath()))
        return 1;
    const int result = QApplication::exec();
    basMain::ReleaseProgram();
    return result;
}
