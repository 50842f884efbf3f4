// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Checks the map picture and the motorway table that the viewer ships: the table must be
// readable branch by branch as the viewer reads it, every road must lie on land in the
// picture, and picture and points must share the projection described in data/README.md.

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr int MapWidth = 467;
constexpr int MapHeight = 480;
constexpr double TwipsPerPixel = 15.0;
constexpr double KmPerPixel = 2.5;
// Coastal towns sit on the shoreline, which is drawn a pixel or two wide.
constexpr int CoastTolerancePx = 2;

struct Row {
    QString tratto;
    int ramo = 0;
    int ordinale = 0;
    QPointF px; // position in picture pixels
};

struct Place {
    double lat = 0;
    double lon = 0;
};

// Lambert conformal conic on WGS-84, origin 12.5E 42N, standard parallels 38N and 46N;
// the picture spans x -560..607.5 km and y -610..590 km at 2.5 km per pixel.
QPointF toPixel(Place p)
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double a = 6378137.0, f = 1 / 298.257223563;
    const double e = std::sqrt(f * (2 - f));
    auto rad = [&](double deg) { return deg * pi / 180; };
    auto m = [&](double phi) { return std::cos(phi) / std::sqrt(1 - std::pow(e * std::sin(phi), 2)); };
    auto t = [&](double phi) {
        const double es = e * std::sin(phi);
        return std::tan(pi / 4 - phi / 2) / std::pow((1 - es) / (1 + es), e / 2);
    };
    const double p1 = rad(38), p2 = rad(46), p0 = rad(42);
    const double n = (std::log(m(p1)) - std::log(m(p2))) / (std::log(t(p1)) - std::log(t(p2)));
    const double F = m(p1) / (n * std::pow(t(p1), n));
    const double rho0 = a * F * std::pow(t(p0), n);
    const double rho = a * F * std::pow(t(rad(p.lat)), n);
    const double theta = n * rad(p.lon - 12.5);
    const double xKm = rho * std::sin(theta) / 1000, yKm = (rho0 - rho * std::cos(theta)) / 1000;
    return {(xKm + 560) / KmPerPixel, (590 - yKm) / KmPerPixel};
}

bool isSea(QRgb c)
{
    return qAbs(qRed(c) - 160) <= 16 && qAbs(qGreen(c) - 200) <= 16 && qAbs(qBlue(c) - 230) <= 16;
}

bool nearLand(const QImage &map, QPointF px, int tolerance)
{
    const int cx = int(px.x()), cy = int(px.y());
    for (int y = cy - tolerance; y <= cy + tolerance; ++y)
        for (int x = cx - tolerance; x <= cx + tolerance; ++x)
            if (map.valid(x, y) && !isSea(map.pixel(x, y)))
                return true;
    return false;
}

double distancePx(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestMotorwayData : public QObject
{
    Q_OBJECT

    QImage map;
    QList<Row> rows; // in file order
    std::map<QString, std::map<int, QList<Row>>> branches; // tratto -> ramo -> rows by ordinale

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(map.load(QStringLiteral(MAP_PICTURE_PATH)), MAP_PICTURE_PATH);
        QCOMPARE(map.size(), QSize(MapWidth, MapHeight));

        QFile csv(QStringLiteral(MOTORWAYS_CSV_PATH));
        QVERIFY2(csv.open(QIODevice::ReadOnly | QIODevice::Text), MOTORWAYS_CSV_PATH);
        QCOMPARE(csv.readLine().trimmed(), QByteArray("tratto,ramo,ordinale,X,Y"));
        for (int line = 2; !csv.atEnd(); ++line) {
            const QList<QByteArray> f = csv.readLine().trimmed().split(',');
            bool ok[4] = {};
            Row r;
            if (f.size() == 5) {
                r.tratto = QString::fromUtf8(f[0]);
                r.ramo = f[1].toInt(&ok[0]);
                r.ordinale = f[2].toInt(&ok[1]);
                r.px = {f[3].toInt(&ok[2]) / TwipsPerPixel, f[4].toInt(&ok[3]) / TwipsPerPixel};
            }
            QVERIFY2(f.size() == 5 && ok[0] && ok[1] && ok[2] && ok[3],
                     qPrintable(QStringLiteral("line %1 is not tratto,ramo,ordinale,X,Y in whole numbers").arg(line)));
            rows.append(r);
        }
        QVERIFY(!rows.isEmpty());
        for (const Row &r : rows)
            branches[r.tratto][r.ramo].append(r);
        for (auto &[tratto, byRamo] : branches)
            for (auto &[ramo, pts] : byRamo)
                std::sort(pts.begin(), pts.end(), [](const Row &a, const Row &b) { return a.ordinale < b.ordinale; });
    }

    void namesAreMotorwayButtons()
    {
        static const QRegularExpression button(QStringLiteral("^A([1-9]|[1-3][0-9]|4[0-4])$"));
        for (const auto &[tratto, byRamo] : branches)
            QVERIFY2(button.match(tratto).hasMatch(), qPrintable(tratto));
    }

    // The viewer draws branches 1..count and reads each in ordinale order; the route editor
    // continues a motorway's ordinale sequence across its branches.
    void branchesAndOrdinals()
    {
        for (const auto &[tratto, byRamo] : branches) {
            int expected = 1;
            for (const auto &[ramo, pts] : byRamo) {
                QVERIFY2(ramo == expected++, qPrintable(QStringLiteral("%1 branch %2").arg(tratto).arg(ramo)));
                QVERIFY2(pts.size() >= 2, qPrintable(QStringLiteral("%1 branch %2 is a single point").arg(tratto).arg(ramo)));
            }
        }
        std::map<QString, const Row *> previous;
        for (const Row &r : rows) {
            const Row *p = previous[r.tratto];
            QVERIFY2(!p || (r.ramo >= p->ramo && r.ordinale > p->ordinale),
                     qPrintable(QStringLiteral("%1 ordinale %2 after %3").arg(r.tratto).arg(r.ordinale).arg(p ? p->ordinale : 0)));
            previous[r.tratto] = &r;
        }
    }

    // Every point, and every pixel along each drawn segment, is inside the picture and on
    // land: a misplaced point or a chord across the sea fails here.
    void routesStayOnLand()
    {
        for (const auto &[tratto, byRamo] : branches)
            for (const auto &[ramo, pts] : byRamo)
                for (qsizetype i = 0; i < pts.size(); ++i) {
                    const QPointF a = pts[i].px;
                    const QPointF b = i + 1 < pts.size() ? pts[i + 1].px : a;
                    const QString where = QStringLiteral("%1 branch %2 after ordinale %3").arg(tratto).arg(ramo).arg(pts[i].ordinale);
                    QVERIFY2(a.x() >= 0 && a.x() < MapWidth && a.y() >= 0 && a.y() < MapHeight,
                             qPrintable(where + QStringLiteral(": outside the picture")));
                    const int steps = std::max(1, int(std::ceil(distancePx(a, b))));
                    for (int s = 0; s <= steps; ++s) {
                        const QPointF p = a + (b - a) * (double(s) / steps);
                        QVERIFY2(nearLand(map, p, CoastTolerancePx),
                                 qPrintable(where + QStringLiteral(": sea at pixel %1,%2").arg(p.x()).arg(p.y())));
                    }
                }
    }

    // The picture is drawn in the documented projection and its sea colour is recognisable.
    void pictureProjection_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("sea");
        QTest::newRow("Tyrrhenian Sea") << Place{40.0, 12.5} << true;
        QTest::newRow("Adriatic Sea") << Place{43.0, 15.0} << true;
        QTest::newRow("Ionian Sea") << Place{38.5, 17.5} << true;
        QTest::newRow("Ligurian Sea") << Place{43.8, 9.0} << true;
        QTest::newRow("Strait of Sicily") << Place{37.1, 12.2} << true;
        QTest::newRow("Roma") << Place{41.89, 12.50} << false;
        QTest::newRow("Milano") << Place{45.46, 9.19} << false;
        QTest::newRow("Potenza") << Place{40.64, 15.80} << false;
        QTest::newRow("Enna, Sicily") << Place{37.57, 14.28} << false;
        QTest::newRow("Nuoro, Sardinia") << Place{40.32, 9.33} << false;
        QTest::newRow("Corsica") << Place{42.15, 9.10} << false;
    }

    void pictureProjection()
    {
        QFETCH(Place, place);
        QFETCH(bool, sea);
        const QPointF p = toPixel(place);
        QVERIFY(map.valid(p.toPoint()));
        QCOMPARE(isSea(map.pixel(p.toPoint())), sea);
    }

    // Real courses: branch 1 starts and ends where the motorway does and passes a town on
    // its way, within 20 km (a motorway ends at a junction or a ring road, not a centre).
    void motorwayCourse_data()
    {
        QTest::addColumn<QString>("tratto");
        QTest::addColumn<Place>("from");
        QTest::addColumn<Place>("via");
        QTest::addColumn<Place>("to");
        const Place torino{45.070, 7.687}, napoli{40.852, 14.268},
            catania{37.502, 15.087};
        QTest::newRow("A1 Milano-Firenze-Napoli") << "A1" << Place{45.464, 9.190} << Place{43.779, 11.246} << napoli;
        QTest::newRow("A3 Napoli-Cosenza-Reggio") << "A3" << napoli << Place{39.300, 16.251} << Place{38.110, 15.661};
        QTest::newRow("A4 Torino-Mestre-Trieste") << "A4" << torino << Place{45.492, 12.245} << Place{45.650, 13.777};
        QTest::newRow("A5 Torino-Aosta-Courmayeur") << "A5" << torino << Place{45.738, 7.317} << Place{45.797, 6.969};
        QTest::newRow("A14 Bologna-Ancona-Taranto") << "A14" << Place{44.494, 11.343} << Place{43.617, 13.518} << Place{40.464, 17.247};
        QTest::newRow("A19 Palermo-Enna-Catania") << "A19" << Place{38.116, 13.362} << Place{37.567, 14.279} << catania;
        QTest::newRow("A22 Brennero-Verona-Modena") << "A22" << Place{47.002, 11.505} << Place{45.439, 10.994} << Place{44.648, 10.925};
    }

    void motorwayCourse()
    {
        QFETCH(QString, tratto);
        QFETCH(Place, from);
        QFETCH(Place, via);
        QFETCH(Place, to);
        const double limit = 20 / KmPerPixel;
        QVERIFY(branches.count(tratto) && branches[tratto].count(1));
        const QList<Row> &pts = branches[tratto][1];
        QVERIFY2(distancePx(pts.first().px, toPixel(from)) < limit, "start");
        QVERIFY2(distancePx(pts.last().px, toPixel(to)) < limit, "end");
        const QPointF v = toPixel(via);
        QVERIFY2(std::any_of(pts.begin(), pts.end(), [&](const Row &r) { return distancePx(r.px, v) < limit; }), "via");
    }
};

QTEST_MAIN(TestMotorwayData)
#include "tst_motorwaydata.moc"
