// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDialogs.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "clsPoints.h"
#include <grivo/tyPoint.h>
#include <grivo/ucGrivo.h>
#include <grivo/basConvert.h>
#include <grivo/GrivoVariant.h>

#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <cmath>

class tst_points : public QObject
{
    Q_OBJECT

private:
    grivo::RecordingDialogs *dialogs = nullptr;
    TestHost host;
    std::unique_ptr<ucGrivo> control;


private Q_SLOTS:
    void init()
    {
        dialogs = new grivo::RecordingDialogs;
        host.runTime = true;
        control = std::make_unique<ucGrivo>(nullptr, &host);
    }
    void cleanup()
    {
        control.reset();
        delete dialogs;
        QLocale::setDefault(QLocale::c());
    }

    void designTimeAddsNothing()
    {
        host.runTime = false;
        control = std::make_unique<ucGrivo>(nullptr, &host);
        QVERIFY(!control->Point_Add(1, 2));
        QCOMPARE(raisedError([&] { control->Point_Count(); }), 91); // no collection at design time
    }

    void defaultKeysCountCollisions()
    {
        for (int i = 0; i < 3; ++i)
            QVERIFY(control->Point_Add(1500, 2310));
        QCOMPARE(control->Point_Count(), 3);
        const QStringList keys = {QStringLiteral("1500:2310"), QStringLiteral("1500:2310,1"), QStringLiteral("1500:2310,2")};
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(control->Point_Index(keys[i]), i + 1);
            QCOMPARE(control->Point_Item(i + 1)->Index(), i + 1);
        }
    }

    void defaultKeyKeepsThePointInACommaLocale()
    {
        QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
        QVERIFY(control->Point_Add(12.5, 7));
        QCOMPARE(control->Point_Index(QStringLiteral("12.5:7")), 1);
        // A text in the user's form is read as a number too.
        QVERIFY(control->Point_Add(QStringLiteral("0,25"), 3));
        QCOMPARE(control->Point_Index(QStringLiteral("0.25:3")), 2);
    }

    void keysAreTrimmedAndCaseBlind()
    {
        QVERIFY(control->Point_Add(1, 2, QStringLiteral("  A14 ")));
        QCOMPARE(control->Point_Index(QStringLiteral("a14")), 1);
        QCOMPARE(control->Point_Item(QStringLiteral("A14"))->x(), QVariant(1));
    }

    void duplicateKeyFailsAndAddsNothing()
    {
        QVERIFY(control->Point_Add(1, 2, QStringLiteral("A14")));
        QString description;
        QCOMPARE(raisedError([&] { control->Point_Add(3, 4, QStringLiteral("a14")); }, &description), 457);
        QCOMPARE(control->Errore(), description);
        QCOMPARE(control->Point_Count(), 1);
    }

    void textCoordinatesNeedAKey()
    {
        QCOMPARE(raisedError([&] { control->Point_Add(QStringLiteral("abc"), 2); }), 13);
        QCOMPARE(control->Point_Count(), 0);
        QVERIFY(!control->Errore().isEmpty());
        QVERIFY(control->Point_Add(QStringLiteral("abc"), 2, QStringLiteral("k")));
        QCOMPARE(control->Point_Item(1)->x(), QVariant(QStringLiteral("abc"))); // kept as passed
    }

    // Each kind of value comes back with its own type, and its default key is the same
    // whether it is built on adding or later, when a key is looked for.
    void coordinatesComeBackAsPassed_data()
    {
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QString>("key");
        QTest::newRow("Integer") << QVariant::fromValue<short>(3) << QStringLiteral("3:7");
        QTest::newRow("Long") << QVariant(1500) << QStringLiteral("1500:7");
        QTest::newRow("Single") << QVariant(0.5f) << QStringLiteral("0.5:7");
        QTest::newRow("Double") << QVariant(12.5) << QStringLiteral("12.5:7");
        QTest::newRow("64-bit integer") << QVariant(qlonglong(1) << 40) << QStringLiteral("1099511627776:7");
        QTest::newRow("64-bit integer beyond a double")
            << QVariant((qlonglong(1) << 60) + 1) << QStringLiteral("1.15292150460685e+18:7");
        QTest::newRow("Boolean") << QVariant(true) << QStringLiteral("-1:7");
        QTest::newRow("date") << QVariant(QDate(2020, 6, 1)) << QStringLiteral("43983:7");
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2020, 6, 1), QTime(12, 0))) << QStringLiteral("43983.5:7");
        QTest::newRow("text of a number") << QVariant(QStringLiteral("0.25")) << QStringLiteral("0.25:7");
    }
    void coordinatesComeBackAsPassed()
    {
        QFETCH(QVariant, x);
        QFETCH(QString, key);
        QVERIFY(control->Point_Add(x, 7));
        QVERIFY(control->Point_Add(x, 7));
        QCOMPARE(control->Point_Index(key), 1);
        QCOMPARE(control->Point_Index(key + QStringLiteral(",1")), 2);
        for (const int index : {1, 2}) {
            const tyPoint *point = control->Point_Item(index);
            QCOMPARE(point->x().typeId(), x.typeId());
            QCOMPARE(point->x(), x);
            QCOMPARE(point->Y(), QVariant(7));
        }
        // The trace's shortcut past the QVariant gives what the conversion gives, or nothing.
        clsPoints points;
        points.Add(x, 7);
        if (const auto numbers = points.numbersAt(1)) {
            QCOMPARE(numbers->first, grivo::convert::toDouble(grivo::Variant::fromQVariant(x)));
            QCOMPARE(numbers->second, 7.0);
        } else {
            QVERIFY(x.typeId() != QMetaType::Int && x.typeId() != QMetaType::Double);
        }
    }

    void aRecordWritesThroughAndTheKeyStays()
    {
        QVERIFY(control->Point_Add(1, 1));
        tyPoint *point = control->Point_Item(1);
        point->setX(QStringLiteral("abc"));
        point->setY(2.5);
        QCOMPARE(control->Point_Item(QStringLiteral("1:1")), point); // the same record, under its old key
        QCOMPARE(point->x(), QVariant(QStringLiteral("abc")));
        QCOMPARE(raisedError([&] { control->Point_Index(QStringLiteral("abc:2.5")); }), 5);
        QVERIFY(control->Point_Add(1, 1)); // the old key is still taken
        QCOMPARE(control->Point_Index(QStringLiteral("1:1,1")), 2);

        point->setX(3); // a number again after a text
        QCOMPARE(control->Point_Item(1)->x().typeId(), QMetaType::Int);
        QCOMPARE(control->Point_Item(1)->x(), QVariant(3));
        point->setIndex(7);
        QCOMPARE(control->Point_Index(QStringLiteral("1:1")), 7); // Index is the record's
    }

    // The key index keeps a 32-bit hash per key; keys whose hashes meet must still be told
    // apart by their texts, with every rule of keys unchanged.
    void keysStayDistinctWhenTheirHashesCollide_data()
    {
        QTest::addColumn<bool>("collide");
        QTest::newRow("the set's own hash") << false;
        QTest::newRow("one hash for every key") << true;
    }
    void keysStayDistinctWhenTheirHashesCollide()
    {
        QFETCH(bool, collide);
        const clsPoints::KeyHash oneHash = [](QStringView) -> quint32 { return 42; };
        clsPoints points(collide ? oneHash : nullptr);
        for (int i = 0; i < 5; ++i)
            points.Add(5, 5);
        points.Add(1, 2, QStringLiteral("A14"));
        QCOMPARE(raisedError([&] { points.Add(3, 4, QStringLiteral("a14")); }), 457);
        points.Add(QStringLiteral("nove"), 9, QStringLiteral("5:5,5")); // where the next counter would go
        points.Add(5, 5);
        const QStringList keys = {QStringLiteral("5:5"),   QStringLiteral("5:5,1"), QStringLiteral("5:5,2"),
                                  QStringLiteral("5:5,3"), QStringLiteral("5:5,4"), QStringLiteral("A14"),
                                  QStringLiteral("5:5,5"), QStringLiteral("5:5,6")};
        QCOMPARE(points.Count(), keys.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(points.keyAt(i + 1), keys[i]);
            QCOMPARE(points.Index(keys[i].toLower()), i + 1);
        }
        QCOMPARE(points.xAt(7), QVariant(QStringLiteral("nove")));
        QCOMPARE(raisedError([&] { points.Index(QStringLiteral("5:5,7")); }), 5);

        // Iteration in insertion order hands out the records Item hands out.
        int expected = 1;
        for (tyPoint *point : points) {
            QCOMPARE(point, points.Item(expected));
            QCOMPARE(point->Index(), expected);
            ++expected;
        }
        QCOMPARE(expected, keys.size() + 1);

        points.Clear();
        points.Add(5, 5);
        QCOMPARE(points.keyAt(1), QStringLiteral("5:5"));
    }

    void scaleModeChecksTheLimits_data()
    {
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QVariant>("y");
        QTest::addColumn<int>("error");
        QTest::newRow("lower corner inclusive") << QVariant(0) << QVariant(100) << 0;
        QTest::newRow("upper corner inclusive") << QVariant(100) << QVariant(0) << 0;
        QTest::newRow("x below, y not tested") << QVariant(-1) << QVariant(200) << 1024;
        QTest::newRow("x above") << QVariant(150) << QVariant(20) << 1025;
        QTest::newRow("y below") << QVariant(50) << QVariant(-0.5) << 1026;
        QTest::newRow("y above") << QVariant(50) << QVariant(101) << 1027;
        QTest::newRow("x not a number") << QVariant(std::nan("")) << QVariant(50) << 1024;
        QTest::newRow("y not a number") << QVariant(50) << QVariant(std::nan("")) << 1026;
        QTest::newRow("x infinite") << QVariant(HUGE_VAL) << QVariant(50) << 1025;
        QTest::newRow("y minus infinite") << QVariant(50) << QVariant(-HUGE_VAL) << 1026;
    }
    void scaleModeChecksTheLimits()
    {
        QFETCH(QVariant, x);
        QFETCH(QVariant, y);
        QFETCH(int, error);
        control->setMapStyle(ucGrivo::ScaleSystem);
        QCOMPARE(raisedError([&] { control->Point_Add(x, y); }), error);
        QCOMPARE(control->Point_Count(), error ? 0 : 1);
    }

    void rangeErrorCarriesTheReport()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        QString description;
        QCOMPARE(raisedError([&] { control->Point_Add(150, 20); }, &description), 1025);
        QCOMPARE(description, QStringLiteral("X: ''150''") + CR + QStringLiteral("MinX: ''0''") + CR + QStringLiteral("MaxX: ''100''")
                                  + CR + CR + QStringLiteral("Il valore X è maggiore del massimo MaxX assegnato."));
        QCOMPARE(control->Errore(), description);

        QCOMPARE(raisedError([&] { control->Point_Add(50, 101); }, &description), 1027);
        QVERIFY(description.startsWith(QStringLiteral("Y: ''101''") + CR + QStringLiteral("MinY: ''0''")));
        QVERIFY(description.endsWith(QStringLiteral("Il valore Y è maggiore del massimo MaxY assegnato.")));
    }

    void dateAxisReportsDates()
    {
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setMinX(QDate(2020, 1, 1));
        control->setMaxX(QDate(2020, 12, 31));
        QVERIFY(control->XAsDate());
        QVERIFY(control->Point_Add(QDate(2020, 6, 1), 50));
        QString description;
        QCOMPARE(raisedError([&] { control->Point_Add(QDate(2019, 12, 31), 50); }, &description), 1024);
        QVERIFY(description.contains(QStringLiteral("MinX: ''") + QLocale().toString(QDate(2020, 1, 1), QLocale::ShortFormat)));
    }

    void mapModeAcceptsAnything()
    {
        QVERIFY(control->Point_Add(-500, 1e6));
        QVERIFY(control->Point_Add(99999, -3));
        QCOMPARE(control->Point_Count(), 2);
    }

    void clearingStartsOver()
    {
        control->Point_Clear();
        QCOMPARE(control->Point_Count(), 0);
        control->Point_Add(1, 1);
        control->Point_Add(2, 2);
        control->Point_Clear();
        QCOMPARE(control->Point_Count(), 0);
        control->Point_Add(1, 1);
        QCOMPARE(control->Point_Item(1)->Index(), 1);
        QCOMPARE(control->Point_Index(QStringLiteral("1:1")), 1); // the old key is free again
    }

    void lookupsOutsideTheSetFail()
    {
        control->Point_Add(1, 1);
        const QString errore = control->Errore();
        QCOMPARE(raisedError([&] { control->Point_Item(0); }), 9);
        QCOMPARE(raisedError([&] { control->Point_Item(2); }), 9);
        for (const double odd : {std::nan(""), HUGE_VAL, -HUGE_VAL})
            QCOMPARE(raisedError([&] { control->Point_Item(odd); }), 9);
        QCOMPARE(raisedError([&] { control->Point_Item(QStringLiteral("nope")); }), 5);
        QCOMPARE(raisedError([&] { control->Point_Index(QStringLiteral("nope")); }), 5);
        QCOMPARE(control->Errore(), errore); // lookups leave Errore alone
    }
};

QTEST_MAIN(tst_points)
#include "tst_points.moc"
