// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "FakeScheduler.h"
#include "StopRequest.h"
#include "clsInterpol.h"

#include <QTest>

using Values = std::vector<double>;
Q_DECLARE_METATYPE(Values)

namespace {
struct FakeOwner : grivo::StopRequest {
    bool stopRequested() const override { return stop; }
    bool stop = false;
};
} // namespace

class tst_interpol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsTheLine_data()
    {
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("intercept");
        QTest::addColumn<double>("correlation");
        QTest::newRow("horizontal") << Values{0, 300} << Values{0, 0} << 0.0 << 0.0 << 0.0;
        QTest::newRow("vertical") << Values{100, 100} << Values{0, 300} << 0.0 << 150.0 << 0.0;
        QTest::newRow("steep") << Values{0, 30} << Values{0, 3000} << 100.0 << 0.0 << 1.0;
        QTest::newRow("four points") << Values{1, 2, 3, 4} << Values{2, 4, 5, 8} << 1.9 << 0.0 << 0.981156;
        QTest::newRow("through both ends") << Values{10, 20} << Values{5, 25} << 2.0 << -15.0 << 1.0;
    }
    void fitsTheLine()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(double, slope);
        QFETCH(double, intercept);
        QFETCH(double, correlation);
        clsInterpol fit;
        QVERIFY(fit.Interpolazione(x, y));
        QVERIFY(qAbs(fit.CoefficienteAngolare() - slope) < 1e-9);
        QVERIFY(qAbs(fit.TermineNoto() - intercept) < 1e-9);
        QVERIFY(qAbs(fit.Correlazione() - correlation) < 1e-6);
        QVERIFY(fit.Errore().isEmpty());
    }

    void failuresKeepThePreviousResults()
    {
        clsInterpol fit;
        QVERIFY(fit.Interpolazione({0, 30}, {0, 3000}));
        QVERIFY(!fit.Interpolazione({0, 1}, {0, 1, 2}));
        QCOMPARE(fit.Errore(), QStringLiteral("Il numero delle coordinate è discordante."));
        QCOMPARE(fit.CoefficienteAngolare(), 100.0);
        QVERIFY(fit.Interpolazione({0, 300}, {0, 0}));
        QCOMPARE(fit.Errore(), QStringLiteral("Il numero delle coordinate è discordante.")); // not cleared by success

        QVERIFY(!fit.Interpolazione(Values(40000, 1.0), Values(40000, 1.0))); // the count overflows an Integer
        QCOMPARE(fit.Errore(), QStringLiteral("Overflow"));
        QCOMPARE(fit.CoefficienteAngolare(), 0.0);
    }

    void ownersStopRequestEndsTheSums_data()
    {
        QTest::addColumn<bool>("stopBefore");
        QTest::addColumn<bool>("stopFromAnEvent");
        QTest::addColumn<double>("slope");
        QTest::addColumn<double>("intercept");
        QTest::addColumn<int>("eventRuns");
        // Both passes stop after the first point; the results come from those partial sums.
        QTest::newRow("requested before the fit") << true << false << 15.0 << -50.0 / 3.0 << 2;
        QTest::newRow("requested by an event in the first pass") << false << true << 15.0 << -50.0 / 3.0 << 2;
        QTest::newRow("never requested: events run after each point") << false << false << -5.0 << 150.0 << 6;
    }
    void ownersStopRequestEndsTheSums()
    {
        QFETCH(bool, stopBefore);
        QFETCH(bool, stopFromAnEvent);
        QFETCH(double, slope);
        QFETCH(double, intercept);
        QFETCH(int, eventRuns);
        FakeScheduler scheduler;
        FakeOwner owner;
        owner.stop = stopBefore;
        scheduler.onEventsRun = [&](int) { owner.stop |= stopFromAnEvent; };
        clsInterpol fit;
        fit.setOwner(&owner);
        fit.setScheduler(&scheduler);
        QVERIFY(fit.Interpolazione({10, 20, 30}, {100, 50, 0}));
        QVERIFY(qAbs(fit.CoefficienteAngolare() - slope) < 1e-9);
        QVERIFY(qAbs(fit.TermineNoto() - intercept) < 1e-9);
        QCOMPARE(scheduler.eventRuns, eventRuns);
    }
};

QTEST_MAIN(tst_interpol)
#include "tst_interpol.moc"
