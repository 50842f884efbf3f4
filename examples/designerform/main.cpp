// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// A window made in Qt Designer (TrafficForm.ui) that holds the control as the member grivo.
// Designer set its mode, colours, grid and units; the ranges are numbers or dates, which
// Designer's property editor cannot edit, so they are set here with the points.
//
//   designerform                  shows the form
//   designerform --grab FILE.png  draws, saves the window's picture and quits

#include "ui_TrafficForm.h"

#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("grab"), QStringLiteral("Save the window's picture and quit."), QStringLiteral("file")});
    options.process(app);

    QWidget window;
    Ui::TrafficForm form;
    form.setupUi(&window); // creates form.grivo with the values set in Designer
    window.show();

    // Vehicles a day, thousands, from Monday 0 to Sunday 6.
    const double vehicles[] = {182, 175, 190, 201, 236, 140, 95};
    form.grivo->setMaxX(6);
    form.grivo->setMaxY(250);
    for (int day = 0; day < 7; ++day)
        form.grivo->Point_Add(day, vehicles[day]);
    form.grivo->SetScaleUnit();
    form.grivo->Disegna();

    if (options.isSet(QStringLiteral("grab")))
        return window.grab().save(options.value(QStringLiteral("grab"))) ? 0 : 1;
    return app.exec();
}
