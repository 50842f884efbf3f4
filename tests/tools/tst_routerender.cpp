// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/RoutePoint.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

namespace {
const QColor RouteColor(0xff, 0x00, 0xff);
constexpr double Twips = 15; // a picture pixel

// Every pixel different, so the background found under a spot is the picture's own.
QColor pictureColor(int x, int y)
{
    return QColor(x * 6, y * 8, 200);
}
} // namespace

// The route tool's render command, run as its users run it.
class tst_routerender : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    struct Run {
        int exitCode = -1;
        QString errors;
    };

    Run render(const QStringList &arguments) const
    {
        QProcess process;
        // Without a runtime folder Qt warns on stderr, which holds only the tool's own words here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(GRIVO_ROUTES_TOOL), QStringList{QStringLiteral("render")} + arguments);
        Run run;
        if (!process.waitForFinished(120000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QStringList files(const QString &output) const
    {
        return {path(QStringLiteral("routes.mdb")), path(QStringLiteral("picture.png")), output};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QImage picture(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, pictureColor(x, y));
        }
        QVERIFY(picture.save(path(QStringLiteral("picture.png"))));

        // A1: a horizontal branch and a short second one below; A14: a vertical branch.
        const QString database = path(QStringLiteral("routes.mdb"));
        grivo::createRouteDatabase(database);
        grivo::RouteStore routes(database, grivo::Database::Mode::ReadWrite);
        const QList<grivo::RoutePoint> points{
            {1, QStringLiteral("A1"), 1, 5 * Twips, 10 * Twips},  {2, QStringLiteral("A1"), 1, 35 * Twips, 10 * Twips},
            {3, QStringLiteral("A1"), 2, 5 * Twips, 25 * Twips},  {4, QStringLiteral("A1"), 2, 15 * Twips, 25 * Twips},
            {1, QStringLiteral("A14"), 1, 30 * Twips, 14 * Twips}, {2, QStringLiteral("A14"), 1, 30 * Twips, 22 * Twips},
        };
        for (const grivo::RoutePoint &point : points)
            routes.insertPoint(point);
    }

    void routesLieInTheirColourOverThePicture_data()
    {
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QList<QPoint>>("onRoute");  // picture pixels
        QTest::addColumn<QList<QPoint>>("offRoute");
        const QPoint a1(10, 10), a1End(34, 10), a1Branch2(10, 25), a14(30, 18);
        const QPoint blank(20, 20), corner(1, 1), farCorner(38, 28), beyondA1(37, 10);
        QTest::newRow("all routes") << QStringList() << 1 << QList<QPoint>{a1, a1End, a1Branch2, a14}
                                    << QList<QPoint>{blank, corner, farCorner, beyondA1};
        QTest::newRow("A14 alone") << QStringList{QStringLiteral("A14")} << 1 << QList<QPoint>{a14}
                                   << QList<QPoint>{a1, a1Branch2, blank};
        QTest::newRow("A1 at twice the size") << QStringList{QStringLiteral("A1")} << 2
                                              << QList<QPoint>{a1, a1End, a1Branch2}
                                              << QList<QPoint>{a14, blank, corner, farCorner};
    }
    void routesLieInTheirColourOverThePicture()
    {
        QFETCH(QStringList, routes);
        QFETCH(int, scale);
        QFETCH(QList<QPoint>, onRoute);
        QFETCH(QList<QPoint>, offRoute);

        const QString output = path(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
        QStringList arguments{QStringLiteral("--scale"), QString::number(scale), QStringLiteral("--color"),
                              RouteColor.name(), QStringLiteral("--width"), QStringLiteral("3")};
        for (const QString &route : routes)
            arguments << QStringLiteral("--route") << route;
        const Run run = render(arguments + files(output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        const QImage image(output);
        QCOMPARE(image.size(), QSize(40, 30) * scale);
        for (const QPoint &p : std::as_const(onRoute))
            QCOMPARE(image.pixelColor(p * scale), RouteColor);
        for (const QPoint &p : std::as_const(offRoute))
            QCOMPARE(image.pixelColor(p * scale), pictureColor(p.x(), p.y()));
    }

    void svgHoldsThePictureAndTheRouteLines()
    {
        const QString output = path(QStringLiteral("routes.svg"));
        const Run run = render(QStringList{QStringLiteral("--scale"), QStringLiteral("2")} + files(output));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader svg(&file);
        QString root, viewBox;
        int lines = 0, images = 0;
        while (!svg.atEnd()) {
            if (svg.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (root.isEmpty()) {
                root = svg.name().toString();
                viewBox = svg.attributes().value(QStringLiteral("viewBox")).toString();
            }
            if (svg.name() == QLatin1String("path") || svg.name() == QLatin1String("polyline"))
                ++lines;
            if (svg.name() == QLatin1String("image"))
                ++images;
        }
        QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
        QCOMPARE(root, QStringLiteral("svg"));
        QCOMPARE(viewBox, QStringLiteral("0 0 80 60"));
        QCOMPARE(images, 1);
        QVERIFY2(lines >= 3, qPrintable(QString::number(lines))); // one per segment at least
    }

    void failuresSayWhatAndWrite_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("output");
        const QString out = path(QStringLiteral("failed.png"));
        const QString unwritable = path(QStringLiteral("no-such-folder/out.png"));
        QTest::newRow("unknown route") << QStringList{QStringLiteral("--route"), QStringLiteral("A99")} + files(out) << 1
                                       << QStringLiteral("''A99'' Il Tracciato è inesistente. (error 1031)") << out;
        QTest::newRow("missing picture")
            << QStringList{path(QStringLiteral("routes.mdb")), path(QStringLiteral("nessuna.jpg")), out} << 1
            << QStringLiteral("cannot read the picture '%1'").arg(path(QStringLiteral("nessuna.jpg"))) << out;
        QTest::newRow("unwritable output") << files(unwritable) << 1
                                           << QStringLiteral("cannot write '%1'").arg(unwritable) << unwritable;
        QTest::newRow("other output type") << files(path(QStringLiteral("out.jpg"))) << 2
                                           << QStringLiteral("must end in .png or .svg") << path(QStringLiteral("out.jpg"));
        QTest::newRow("scale of nothing") << QStringList{QStringLiteral("--scale"), QStringLiteral("0")} + files(out) << 2
                                          << QStringLiteral("--scale takes a number above 0") << out;
    }
    void failuresSayWhatAndWrite()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QString, output);

        const Run run = render(arguments);
        QCOMPARE(run.exitCode, exitCode);
        const QString first = run.errors.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(first.startsWith(QStringLiteral("grivo-routes render: ")) && first.contains(message),
                 qPrintable(run.errors));
        if (exitCode == 1) // a failure is one line; a usage error adds the usage
            QCOMPARE(run.errors.count(QLatin1Char('\n')), 1);
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(tst_routerender)
#include "tst_routerender.moc"
