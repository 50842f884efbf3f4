// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The floor of the start-up benchmark: a Qt program that shows one empty window of
// Corvena's size.
#include "firstTurn.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(649, 480);
    window.show();
    reportFirstTurnAndQuit();
    return QApplication::exec();
}
