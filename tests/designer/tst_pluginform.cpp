// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The form Designer makes from the plugin's own new control (written by pluginform at build
// time): that uic's code compiles is the first test, and it names the control as the
// plugin does.

#include "ui_PluginForm.h"

#include <grivo/ucGrivo.h>

#include <QTest>

class tst_pluginform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formFromThePluginGivesAWorkingControl()
    {
        QWidget form;
        Ui::PluginForm ui;
        ui.setupUi(&form);
        ucGrivo *control = ui.grivo;
        QCOMPARE(form.findChild<ucGrivo *>(), control);
        QCOMPARE(control->size(), control->sizeHint());

        // The form's #123456, set in Designer's colour editor, is the colour value 0x00BBGGRR.
        QCOMPARE(control->BackColor(), 0x563412u);
        const QImage shown = control->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0x12, 0x34, 0x56));

        // A form compiled into a program holds a run-time control.
        QVERIFY(control->Point_Add(1500, 2310));
        QCOMPARE(control->Point_Count(), 1);
    }
};

QTEST_MAIN(tst_pluginform)
#include "tst_pluginform.moc"
