// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDialogs.h"
#include "TestHost.h"
#include <grivo/basConvert.h>
#include <grivo/ucGrivo.h>

#include <QSignalSpy>
#include <QTest>

namespace convert = grivo::convert;

namespace {
float serialOf(int month, int day)
{
    return float(convert::dateSerial(QDate(QDate::currentDate().year(), month, day)));
}
} // namespace

class tst_scalegeometry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        host.runTime = true;
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->setMapStyle(ucGrivo::ScaleSystem);
    }
    void cleanup()
    {
        control.reset();
        dialogs.reset();
        QLocale::setDefault(QLocale::c());
    }

    void minimumPutsRoundNumbersAndSwitchDates_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<float>("stored");
        QTest::addColumn<bool>("asDate");
        QTest::addColumn<QStringList>("reported");
        const QStringList both = {QStringLiteral("XAsDate"), QStringLiteral("MinX")};
        QTest::newRow("12.5 rounds away") << "en_US" << QVariant(12.5) << 13.0f << false << both;
        QTest::newRow("-2.5 rounds away") << "en_US" << QVariant(-2.5) << -3.0f << false << both;
        QTest::newRow("comma text") << "it_IT" << QVariant(QStringLiteral("7,4")) << 7.0f << false << both;
        QTest::newRow("date value") << "it_IT" << QVariant(QDate(1999, 3, 31)) << 36250.0f << true << both;
        QTest::newRow("date text") << "it_IT" << QVariant(QStringLiteral("31/03/1999")) << 36250.0f << true << both;
        QTest::newRow("date text with a time of day")
            << "it_IT" << QVariant(QStringLiteral("01/01/2024 12:00:00")) << 45292.5f << true << both;
        QTest::newRow("empty text") << "it_IT" << QVariant(QString()) << 0.0f << false << QStringList();
        QTest::newRow("word") << "it_IT" << QVariant(QStringLiteral("abc")) << 0.0f << false << QStringList();
    }
    void minimumPutsRoundNumbersAndSwitchDates()
    {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(float, stored);
        QFETCH(bool, asDate);
        QFETCH(QStringList, reported);
        QLocale::setDefault(QLocale(locale));
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        control->setMinX(value);
        QCOMPARE(control->MinX().toFloat(), stored);
        QCOMPARE(control->XAsDate(), asDate);
        QStringList names;
        for (const auto &args : changed)
            names.append(args.first().toString());
        QCOMPARE(names, reported);
    }

    void numberAfterADateSwitchesBack()
    {
        control->setMaxX(QDate(2000, 1, 1));
        QVERIFY(control->XAsDate());
        control->setMaxX(50);
        QVERIFY(!control->XAsDate());
        QCOMPARE(control->MaxX().toFloat(), 50.0f);
        QCOMPARE(control->MaxX().typeId(), QMetaType::Float); // a number, never a date
    }

    void dateAxisOnTheNumberDefaultsReadsAsTheCurrentYear()
    {
        // Days 0 and 100 are the number defaults; as dates they read as this year's ends.
        control->setMinX(QDate(1899, 12, 30));
        control->setMaxX(QDate(1900, 4, 9));
        control->setMinY(QDate(1899, 12, 30));
        control->setMaxY(QDateTime(QDate(1900, 4, 9), QTime(12, 0)));
        QVERIFY(control->XAsDate() && control->YAsDate());
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        QCOMPARE(control->MinX().toFloat(), serialOf(1, 1));
        QCOMPARE(control->MaxX().toFloat(), serialOf(12, 31));
        QCOMPARE(control->MinY().toFloat(), serialOf(1, 1));
        QCOMPARE(control->MaxY().toFloat(), 100.5f); // not the default
        QCOMPARE(changed.count(), 0); // replaced quietly on read

        control->setMapStyle(ucGrivo::Grivo); // only a chart does so
        control->setMinY(QDate(1899, 12, 30));
        QCOMPARE(control->MinY().toFloat(), 0.0f);
    }

    void dateFlagInScaleModeFillsTheDefaults()
    {
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        control->setXAsDate(true);
        QCOMPARE(control->MinX().toFloat(), serialOf(1, 1));
        QCOMPARE(control->MaxX().toFloat(), serialOf(12, 31));
        QStringList names;
        for (const auto &args : changed)
            names.append(args.first().toString());
        QCOMPARE(names, (QStringList{"MinX", "MaxX", "XAsDate"}));
    }

    void dateFlagInMapModeIsRefused()
    {
        control->setMapStyle(ucGrivo::Grivo);
        control->setMinX(5);
        control->setUnitX(3);
        try {
            control->setXAsDate(true);
            QFAIL("no error");
        } catch (const grivo::Error &error) {
            QCOMPARE(error.number(), 1030);
            QCOMPARE(error.description(), QStringLiteral("Impostazione non valida se 'MapStyle' = 0"));
        }
        QVERIFY(!control->XAsDate());
        QCOMPARE(control->MinX().toFloat(), 0.0f);
        QCOMPARE(control->MaxX().toFloat(), 100.0f);
        QCOMPARE(control->UnitX(), 10);

        host.runTime = false; // at design time the same text is a message and the put goes on
        control->setYAsDate(true);
        QVERIFY(!control->YAsDate());
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages()[0].icon, grivo::Dialogs::Icon::Critical);
    }

    void unitsAreAtLeastOne_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("positive") << 25 << 25;
    }
    void unitsAreAtLeastOne()
    {
        QFETCH(int, value);
        QFETCH(int, stored);
        control->setUnitX(value);
        control->setUnitY(value);
        QCOMPARE(control->UnitX(), stored);
        QCOMPARE(control->UnitY(), stored);
    }

    void marginsStayWithinHalfTheSurface_data()
    {
        QTest::addColumn<int>("bodyWidth");
        QTest::addColumn<float>("margin");
        QTest::addColumn<float>("stored");
        QTest::newRow("negative") << 9600 << -50.0f << 0.0f;
        QTest::newRow("beyond half of 7000") << 7030 << 10000.0f << 3500.0f;
        QTest::newRow("beyond half of 7001") << 7031 << 10000.0f << 3500.0f;
        QTest::newRow("inside") << 9600 << 600.0f << 600.0f;
    }
    void marginsStayWithinHalfTheSurface()
    {
        QFETCH(int, bodyWidth);
        QFETCH(float, margin);
        QFETCH(float, stored);
        control->setWidth(bodyWidth);
        control->setLeftScale(margin);
        control->setRightScale(margin);
        QCOMPARE(control->LeftScale(), stored);
        QCOMPARE(control->RightScale(), stored);
    }
};

QTEST_MAIN(tst_scalegeometry)
#include "tst_scalegeometry.moc"
