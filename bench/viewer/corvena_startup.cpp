// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Corvena's start-up as its main.cpp runs it, up to the first turn of the event loop after
// the window is shown, reported as bare_window reports it. Started by bench_startup beside
// corvena, whose folder holds the data, the map and the manifest.
#include "basMain.h"
#include "firstTurn.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    basMain::AnswerCommandLine(argc, argv);
    QApplication app(argc, argv);
    basMain::DescribeProgram();
    if (!basMain::Main(QCoreApplication::applicationDirPath()))
        return 1;
    reportFirstTurnAndQuit();
    const int result = QApplication::exec();
    basMain::ReleaseProgram();
    return result;
}
