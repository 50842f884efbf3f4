#include "RecordingDialogs.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "tyPoint.h"
#include "ucGrivo.h"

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
