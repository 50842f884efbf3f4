// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The examples run as their users run them, each asked for the picture of its window with
// --grab; the picture must show what the example is about.

#include <QFileInfo>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Colours as the examples set them (0x00BBGGRR there) and as the control paints by default.
const QRgb Sea = qRgb(70, 130, 180);
const QRgb Island = qRgb(90, 160, 70);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb DarkBlue = qRgb(0, 0, 192);
const QRgb Green = qRgb(0, 128, 0);
const QRgb DefaultBackColor = qRgb(192, 192, 255);

bool isColour(const QImage &image, int x, int y, QRgb colour)
{
    return image.valid(x, y) && image.pixel(x, y) == colour;
}

bool colourNear(const QImage &image, QPoint at, QRgb colour, int radius)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (isColour(image, x, y, colour))
                return true;
        }
    }
    return false;
}

// The rows (Qt::Horizontal) or columns in which colour covers at least 60% of the picture's
// width or height: the chart's axis sides and grid lines, which a trace crossing them breaks
// only here and there. A line wider than a pixel counts once, at its first row or column.
QList<int> lines(const QImage &image, QRgb colour, Qt::Orientation orientation)
{
    const bool rows = orientation == Qt::Horizontal;
    const int count = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    QList<int> found;
    int previous = -2;
    for (int i = 0; i < count; ++i) {
        int covered = 0;
        for (int j = 0; j < length; ++j)
            covered += rows ? isColour(image, j, i, colour) : isColour(image, i, j, colour);
        if (covered >= 0.6 * length) {
            if (i != previous + 1)
                found.append(i);
            previous = i;
        }
    }
    return found;
}

// The smallest rectangle holding every pixel of colour; null when there is none.
QRect extent(const QImage &image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isColour(image, x, y, colour))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class tst_examples : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Runs the example as its users would, asking for its window's picture; a null picture
    // when it failed, with the reason in the log.
    QImage grab(const QString &program)
    {
        const QString file = dir.filePath(QFileInfo(program).fileName() + QStringLiteral(".png"));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, {QStringLiteral("--grab"), file});
        if (!process.waitForFinished(120000)) {
            process.kill();
            qWarning("%s did not finish", qPrintable(program));
            return {};
        }
        if (process.exitStatus() != QProcess::NormalExit) {
            qWarning("%s crashed", qPrintable(program));
            return {};
        }
        if (process.exitCode() != 0) {
            qWarning("%s ended with %d", qPrintable(program), process.exitCode());
            return {};
        }
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void mapRouteIsTracedOverThePicture()
    {
        const QImage image = grab(QStringLiteral(MAPROUTE));
        QVERIFY(!image.isNull());
        // The route of examples/maproute in picture pixels; the picture lies one pixel (the
        // surface's 15 twips) inside the control.
        const QList<QPoint> loop = {{60, 160}, {120, 60}, {260, 40}, {380, 110}, {360, 240}, {200, 280}, {60, 160}};
        const QPoint surface(1, 1);
        QVERIFY2(image.width() >= 440 && image.height() >= 320, "the control did not take the picture's size");
        for (qsizetype i = 1; i < loop.size(); ++i) {
            const QLineF segment(loop[i - 1] + surface, loop[i] + surface);
            for (qreal along = 0; along <= segment.length(); along += 4) {
                const QPoint at = segment.pointAt(along / segment.length()).toPoint();
                QVERIFY2(colourNear(image, at, Red, 2),
                         qPrintable(QStringLiteral("no route at %1,%2").arg(at.x()).arg(at.y())));
            }
        }
        // Off the route the picture shows: the island inside the loop, the sea outside it.
        QCOMPARE(image.pixel(QPoint(220, 160) + surface), Island);
        QCOMPARE(image.pixel(QPoint(20, 20) + surface), Sea);
        QCOMPARE(image.pixel(QPoint(420, 300) + surface), Sea);
    }

    void dateChartHasAxesGridAndTrace()
    {
        const QImage image = grab(QStringLiteral(DATECHART));
        QVERIFY(!image.isNull());
        // 0 to 30 °C every 5: the plot's bottom and top sides and five grid lines between.
        const QList<int> rows = lines(image, Grey, Qt::Horizontal);
        QCOMPARE(rows.size(), 7);
        // A year in steps of about 30 days: a dozen columns with the sides.
        const QList<int> columns = lines(image, Grey, Qt::Vertical);
        QVERIFY2(columns.size() >= 12, qPrintable(QString::number(columns.size())));

        // The trace starts on 15 January at 7 °C and ends on 15 December at 8 °C, in its
        // place on the axes the range set; a range that did not hold the points, or axes
        // left at their defaults, put it elsewhere.
        const QRect plot(QPoint(columns.first(), rows.first()), QPoint(columns.last(), rows.last()));
        const QRect trace = extent(image, DarkBlue);
        QVERIFY(!trace.isNull());
        QVERIFY(plot.contains(trace));
        const auto xOf = [&](int dayOfYear) { return plot.left() + (plot.right() - plot.left()) * (dayOfYear - 1) / 364.0; };
        const auto yOf = [&](double celsius) { return plot.bottom() - (plot.bottom() - plot.top()) * celsius / 30.0; };
        QVERIFY2(qAbs(trace.left() - xOf(15)) <= 3, qPrintable(QString::number(trace.left())));
        QVERIFY2(qAbs(trace.right() - xOf(349)) <= 3, qPrintable(QString::number(trace.right())));
        QVERIFY(colourNear(image, QPointF(xOf(15), yOf(7)).toPoint(), DarkBlue, 3));
        QVERIFY(colourNear(image, QPointF(xOf(349), yOf(8)).toPoint(), DarkBlue, 3));
        QVERIFY(colourNear(image, QPointF(xOf(196), yOf(27)).toPoint(), DarkBlue, 3)); // 15 July
        // One unbroken line from the first point to the last.
        for (int x = trace.left(); x <= trace.right(); ++x) {
            bool found = false;
            for (int y = trace.top(); y <= trace.bottom() && !found; ++y)
                found = isColour(image, x, y, DarkBlue);
            QVERIFY2(found, qPrintable(QStringLiteral("the trace breaks at x %1").arg(x)));
        }
    }

    void designerFormHoldsADrawingControl()
    {
        const QImage image = grab(QStringLiteral(DESIGNERFORM));
        QVERIFY(!image.isNull());
        // The control is the part of the window in its background colour, below the heading
        // the form puts above it.
        const QRect control = extent(image, DefaultBackColor);
        QVERIFY(!control.isNull());
        QVERIFY2(control.width() >= 500 && control.height() >= 300, "the control is not there at its size");
        QVERIFY2(control.top() > 20 && image.rect().contains(control.adjusted(-1, -1, 1, 1)),
                 "the control does not lie inside the form");

        // It drew at run time, in the colours Designer gave it: the axes and grid of days 0 to 6
        // and of 0 to 250 every 50, and the trace across them.
        const QImage chart = image.copy(control);
        QCOMPARE(lines(chart, Grey, Qt::Horizontal).size(), 6);
        QCOMPARE(lines(chart, Grey, Qt::Vertical).size(), 7);
        const QRect trace = extent(chart, Green);
        QVERIFY(!trace.isNull());
        QVERIFY(trace.width() > chart.width() * 0.8);
    }
};

QTEST_GUILESS_MAIN(tst_examples)
#include "tst_examples.moc"
