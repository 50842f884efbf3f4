// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    basMain::AnswerCommandLine(argc, argv);

    // No application display name: Qt would append it to every title the desktop shows.
    QApplication app(argc, argv);
    basMain::DescribeProgram();
    // Without Qt's translations only the texts Qt names itself stay English; nothing to report.
    basMain::InstallQtTranslations();

    if (!basMain::Main(basMain::ProgramFolderFor(QCoreApplication::applicationDirPath())))
        return 1;
    const int result = QApplication::exec();
    basMain::ReleaseProgram();
    return result;
}
