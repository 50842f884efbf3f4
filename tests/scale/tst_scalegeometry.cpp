#include "RecordingDialogs.h"
#include "TestHost.h"
#include "basConvert.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QSignalSpy>
#include <QTest>

namespace convert = grivo::convert;

namespace {
// The scale factors are 32-bit floats, so mapped positions are exact to a hundredth of a twip.
bool near(double actual, double expected)
{
    return qAbs(actual - expected) < 0.01;
}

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
    ucGrivoPrivate *d() const { return ucGrivoPrivate::get(control.get()); }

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
        QCOMPARE(d()->minX, stored);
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

    void dateAxisDefaultsToTheCurrentYear()
    {
        QSignalSpy changed(control.get(), &ucGrivo::propertyChanged);
        d()->xAsDate = true;
        QCOMPARE(control->MinX().toFloat(), serialOf(1, 1));
        QCOMPARE(control->MaxX().toFloat(), serialOf(12, 31));
        QCOMPARE(changed.count(), 0); // replaced quietly on read
        d()->yAsDate = true;
        d()->maxY = 100.5f;
        QCOMPARE(control->MaxY().toFloat(), 100.5f);
        QCOMPARE(control->MinY().toFloat(), serialOf(1, 1));
    }

    void dateFlagInScaleModeFillsTheDefaults()
    {
        control->setXAsDate(true);
        QCOMPARE(d()->minX, serialOf(1, 1));
        QCOMPARE(d()->maxX, serialOf(12, 31));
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

    void geometryFollowsTheMargins()
    {
        QVERIFY(d()->ComputeScale());
        const ScaleGeometry &s = d()->scale;
        QCOMPARE(s.SurfaceWidth, 9570.0f);
        QCOMPARE(s.SurfaceHeight, 6170.0f);
        QCOMPARE(s.PlotRight, 9570.0f - 480);
        QCOMPARE(s.PlotBottom, 6170.0f - 240);
        QCOMPARE(s.ScaleFactorX, (9570.0f - 960) / 100);
        QVERIFY(near(d()->valueToSurfaceX(100), 9570.0 - 480));
        QVERIFY(near(d()->valueToSurfaceY(0), 6170.0 - 240));
        QVERIFY(near(d()->surfaceToValueX(d()->valueToSurfaceX(37.5)), 37.5));
        QVERIFY(near(d()->surfaceToValueY(d()->valueToSurfaceY(62.5)), 62.5));
    }

    void zeroMarginsKeepThePlotOnePixelInside()
    {
        control->setRightScale(0);
        control->setBottomScale(0);
        QVERIFY(d()->ComputeScale());
        QCOMPARE(d()->scale.PlotRight, 9570.0f - 15);
        QCOMPARE(d()->scale.PlotBottom, 6170.0f - 15);
        QVERIFY(near(d()->valueToSurfaceX(100), 9570.0));
        QVERIFY(near(d()->valueToSurfaceY(0), 6170.0));
    }

    void equalLimitsSpanOneUnit()
    {
        control->setMinX(5);
        control->setMaxX(5);
        QVERIFY(d()->ComputeScale());
        QCOMPARE(d()->scale.RangeX, 1.0f);
        QVERIFY(near(d()->valueToSurfaceX(6), 9570.0 - 480));
    }

    void reversedLimitsFailAfterThePlotRectangle()
    {
        QVERIFY(d()->ComputeScale());
        const float previousFactor = d()->scale.ScaleFactorY;
        control->setTopScale(600);
        control->setMinY(50);
        control->setMaxY(10);
        try {
            d()->ComputeScale();
            QFAIL("no error");
        } catch (const grivo::Error &error) {
            QCOMPARE(error.number(), 1029);
            QCOMPARE(error.description(), QStringLiteral("Il valore della proprietà MinY supera quello di MaxY"));
        }
        QCOMPARE(d()->scale.PlotTop, 600.0f);            // steps before the check are done
        QCOMPARE(d()->scale.ScaleFactorY, previousFactor); // the factors are the previous ones
        d()->RecomputeScaleQuiet();
        QCOMPARE(d()->scale.RangeY, 1.0f);
    }
};

QTEST_MAIN(tst_scalegeometry)
#include "tst_scalegeometry.moc"
