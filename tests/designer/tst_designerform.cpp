// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ui_GrivoForm.h"

#include <grivo/ucGrivo.h>

#include <QTest>

class tst_designerform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formGivesTheControlItsDesignedValues()
    {
        QWidget form;
        Ui::GrivoForm ui;
        ui.setupUi(&form);
        QCOMPARE(ui.chart->MapStyle(), ucGrivo::ScaleSystem);
        QCOMPARE(ui.chart->BorderStyle(), ucGrivo::FixedSingle);
        QCOMPARE(ui.chart->Delay(), 50.0f);
        QCOMPARE(ui.chart->Title(), QStringLiteral("Traffico giornaliero"));
        QCOMPARE(ui.chart->ForeColor(), 0xFF0000u);
        QVERIFY(ui.chart->ViewGrid());
        QCOMPARE(ui.chart->MaxY().toFloat(), 250.0f);
        QCOMPARE(ui.chart->BaseStep(), 30.0f); // not in the form: the new-control value
        // A form compiled into a program holds a run-time control, which takes points.
        QVERIFY(ui.chart->Point_Add(10, 200));
        QCOMPARE(ui.chart->Point_Count(), 1);
    }
};

QTEST_MAIN(tst_designerform)
#include "tst_designerform.moc"
