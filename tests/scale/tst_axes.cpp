// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DrawingSurface_p.h"
#include "FakeScheduler.h"
#include "RecordingDialogs.h"
#include "SurfaceSupport.h"
#include "ScaleMap.h"
#include "TestHost.h"
#include <grivo/basConvert.h>
#include <grivo/ucGrivo.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>

using grivo::DrawOp;
using Geometry = grivo::ScaleMap::Geometry;
namespace convert = grivo::convert;

namespace {
constexpr double Tolerance = 0.05; // twips; positions are 32-bit floats

bool near(double a, double b)
{
    return std::abs(a - b) <= Tolerance;
}

// Margins of 480 on both sides and the 15-twip frame around the surface.
int bodyWidthForPlot(int plotWidth)
{
    return plotWidth + 2 * 480 + 30;
}

/// The recorded operations of one drawing, sorted by axis and side. The left side of the
/// plot frame separates the X axis (drawn first) from the Y axis.
struct Axes {
    QList<DrawOp> xLines, yLines;                   // tick marks or grid lines
    QList<DrawOp> bottom, top, left, right;         // labels
    int clears = 0;
};

Axes split(const QList<DrawOp> &ops, const Geometry &g)
{
    Axes axes;
    bool yAxis = false;
    for (const DrawOp &op : ops) {
        switch (op.kind) {
        case DrawOp::Kind::Clear:
            ++axes.clears;
            break;
        case DrawOp::Kind::Line: {
            if (!yAxis && op.from == QPointF(g.PlotLeft, g.PlotTop) && op.to == QPointF(g.PlotLeft, g.PlotBottom)) {
                yAxis = true;
                break;
            }
            // X ticks are vertical, Y ticks horizontal; the rest are sides of the frame.
            const bool vertical = op.from.x() == op.to.x();
            if (!yAxis && vertical)
                axes.xLines.append(op);
            else if (yAxis && !vertical)
                axes.yLines.append(op);
            break;
        }
        case DrawOp::Kind::Text:
            if (!yAxis)
                (op.from.y() > g.PlotBottom ? axes.bottom : axes.top).append(op);
            else
                // Left and right labels come in pairs, left first.
                ((axes.left.size() == axes.right.size()) ? axes.left : axes.right).append(op);
            break;
        case DrawOp::Kind::Rectangle:
            break;
        }
    }
    return axes;
}

QStringList texts(const QList<DrawOp> &labels)
{
    QStringList result;
    for (const DrawOp &op : labels)
        result << op.text;
    return result;
}
} // namespace

class tst_axes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<grivo::RecordingDialogs> dialogs;
    TestHost host;
    std::unique_ptr<ucGrivo> control;

    grivo::DrawingSurface *surface() const { return surfaceOf(control.get()); }

    /// The chart's geometry, computed from the control's public values as the drawing does.
    Geometry geometry() const
    {
        grivo::ScaleMap::Settings settings;
        settings.MinX = control->MinX().toFloat();
        settings.MaxX = control->MaxX().toFloat();
        settings.MinY = control->MinY().toFloat();
        settings.MaxY = control->MaxY().toFloat();
        settings.LeftScale = control->LeftScale();
        settings.TopScale = control->TopScale();
        settings.RightScale = control->RightScale();
        settings.BottomScale = control->BottomScale();
        settings.SurfaceWidth = surface()->scaleWidth();
        settings.SurfaceHeight = surface()->scaleHeight();
        settings.TwipsPerPixelX = surface()->twipsPerPixelX();
        settings.TwipsPerPixelY = surface()->twipsPerPixelY();
        grivo::ScaleMap map;
        map.computeQuiet(settings);
        return map.geometry();
    }

    // A fresh control in scale-system mode, after the locale was set (the date pattern is
    // read when a control is created).
    void recreate(const QLocale &locale, int bodyWidth = 9600)
    {
        QLocale::setDefault(locale);
        control = std::make_unique<ucGrivo>(nullptr, &host);
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setWidth(bodyWidth);
        control->show();
        surface()->setRecording(true);
    }

    bool drawn = false; // the result of the last draw()

    Axes draw()
    {
        surface()->clearRecordedOps();
        drawn = control->SetScaleUnit();
        return split(surface()->recordedOps(), geometry());
    }

private Q_SLOTS:
    void init()
    {
        dialogs = std::make_unique<grivo::RecordingDialogs>();
        recreate(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        control.reset();
        dialogs.reset();
        QLocale::setDefault(QLocale::c());
    }

    void errorExitReportsInErroreAndRestoresThePen_data()
    {
        QTest::addColumn<int>("mapStyle");
        QTest::addColumn<QVariant>("minX");
        QTest::addColumn<QVariant>("maxX");
        QTest::addColumn<int>("minY");
        QTest::addColumn<int>("unitX");
        QTest::addColumn<QString>("errore");
        QTest::addColumn<bool>("drawsNothing");
        QTest::newRow("map mode") << int(ucGrivo::Grivo) << QVariant(0) << QVariant(100) << 0 << 10
                                  << "Metodo non valido se 'MapStyle' = 0" << true;
        QTest::newRow("MinX above MaxX") << int(ucGrivo::ScaleSystem) << QVariant(200) << QVariant(100) << 0 << 10
                                         << "Il valore della proprietà MinX supera quello di MaxX" << true;
        QTest::newRow("MinY above MaxY") << int(ucGrivo::ScaleSystem) << QVariant(0) << QVariant(100) << 150 << 10
                                         << "Il valore della proprietà MinY supera quello di MaxY" << true;
        // Raised while fitting the date step, after the surface was hidden and the pen set to the grid colour.
        QTest::newRow("date step beyond a Long") << int(ucGrivo::ScaleSystem) << QVariant(QDate(2023, 1, 1))
                                                 << QVariant(QDate(2024, 1, 1)) << 0 << 2000000000 << "Overflow" << false;
    }
    void errorExitReportsInErroreAndRestoresThePen()
    {
        QFETCH(int, mapStyle);
        QFETCH(QVariant, minX);
        QFETCH(QVariant, maxX);
        QFETCH(int, minY);
        QFETCH(int, unitX);
        QFETCH(QString, errore);
        QFETCH(bool, drawsNothing);
        control->setMapStyle(ucGrivo::enMapStyle(mapStyle));
        control->setMinX(minX);
        control->setMaxX(maxX);
        control->setMinY(minY);
        control->setUnitX(unitX);
        control->setGridColor(0x00FF00);
        control->setDrawWidth(3);
        surface()->setForeColor(Qt::yellow);
        surface()->setFillColor(Qt::yellow);
        surface()->setPenWidth(7);
        surface()->clearRecordedOps();

        QVERIFY(!control->SetScaleUnit()); // never raises
        QCOMPARE(control->Errore(), errore);
        QCOMPARE(surface()->recordedOps().isEmpty(), drawsNothing);
        QVERIFY(surface()->isVisible());
        const QColor foreColor = convert::colorFromValue(control->ForeColor());
        QCOMPARE(surface()->foreColor(), foreColor);
        QCOMPARE(surface()->fillColor(), foreColor);
        QCOMPARE(surface()->penWidth(), 3);
    }

    void drawingClearsErroreAndRestoresTheTracingPen()
    {
        control->setMapStyle(ucGrivo::Grivo);
        QVERIFY(!control->SetScaleUnit());
        QVERIFY(!control->Errore().isEmpty()); // left by the failure
        control->setMapStyle(ucGrivo::ScaleSystem);
        control->setTopScale(480);
        control->setGridColor(0x00FF00);
        control->setDrawWidth(2);
        QSignalSpy changes(control.get(), &ucGrivo::propertyChanged);
        QSignalSpy settings(control.get(), &ucGrivo::ChangeScaleSetting);

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        QCOMPARE(control->Errore(), QString());
        QCOMPARE(changes.count(), 0);  // drawing changes no property
        QCOMPARE(settings.count(), 0); // no settings dialog asked for a redraw

        // The frame of the plot inside the margins of the 9,570 x 6,170 twips surface.
        const QList<DrawOp> ops = surface()->recordedOps();
        QCOMPARE(ops.first().kind, DrawOp::Kind::Clear);
        QCOMPARE(ops[1].from, QPointF(480, 6170 - 240));
        QCOMPARE(ops[1].to, QPointF(9570 - 480, 6170 - 240));

        const Geometry g = geometry();
        const QColor gridColor = convert::colorFromValue(control->GridColor());
        QCOMPARE(axes.xLines.size(), 2 * 11);
        QStringList expected;
        for (int k = 0; k <= 10; ++k) {
            const double tickX = control->LeftScale() + 10.0 * k * g.ScaleFactorX;
            const DrawOp &mark = axes.xLines[2 * k];
            QVERIFY2(near(mark.from.x(), tickX), qPrintable(QString::number(k)));
            QCOMPARE(mark.to.y(), double(g.PlotBottom) - 90); // six pixels long
            QCOMPARE(mark.color, gridColor);
            expected << QString::number(10 * k);
        }
        QCOMPARE(texts(axes.bottom), expected);
        QCOMPARE(texts(axes.top), expected);
        for (int k = 0; k <= 10; ++k) {
            const QString &label = expected[k];
            const double x = axes.xLines[2 * k].from.x() - control->TextWidth(label) / 2;
            QVERIFY(near(axes.bottom[k].from.x(), x));
            QVERIFY(near(axes.bottom[k].from.y(), g.SurfaceHeight - control->BottomScale() + 60));
            QVERIFY(near(axes.top[k].from.x(), x));
            QVERIFY(near(axes.top[k].from.y(), control->TopScale() - control->TextHeight(label) - 60));
        }
        // Back to the tracing pen once the axes are drawn.
        QCOMPARE(surface()->foreColor(), convert::colorFromValue(control->ForeColor()));
        QCOMPARE(surface()->penWidth(), 2);
        QVERIFY(surface()->isVisible());
    }

    void explicitUnitIsWidenedToOnePixelAndLabelsAreThinned()
    {
        recreate(QLocale(QLocale::Italian, QLocale::Italy), bodyWidthForPlot(6000));
        control->setMaxX(100000);
        control->setUnitX(1);

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        QCOMPARE(control->UnitX(), 1);
        // 15 twips = 250 value units a step: 0, 250, ... 100,000.
        QCOMPARE(axes.xLines.size(), 2 * 401);
        for (int k = 0; k < 401; k += 50)
            QVERIFY(near(axes.xLines[2 * k].from.x(), control->LeftScale() + 15.0 * k));

        // Each printed label is the first one that starts after the end of the previous one;
        // at the right edge a label is pushed inside the surface.
        QVERIFY(axes.top.size() > 5 && axes.top.size() < 401 / 5);
        const double surfaceWidth = geometry().SurfaceWidth;
        double end = 0;
        int printed = 0;
        for (int k = 0; k < 401; ++k) {
            const QString label = convert::formatNumber(250.0 * k, QStringLiteral("#,##0"));
            const double tickX = axes.xLines[2 * k].from.x(), w = control->TextWidth(label);
            const double x = tickX + w <= surfaceWidth ? tickX - w / 2 : surfaceWidth - w - 30;
            if (x <= end)
                continue;
            QVERIFY2(printed < axes.top.size(), qPrintable(label));
            QCOMPARE(axes.top[printed].text, label);
            QVERIFY(near(axes.top[printed].from.x(), x));
            end = x + w;
            ++printed;
        }
        QCOMPARE(printed, axes.top.size());
        QCOMPARE(texts(axes.bottom), texts(axes.top));
        // Thousands grouped with the user's separator.
        const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
        for (const DrawOp &label : axes.top.mid(1))
            QVERIFY2(grouped.match(label.text).hasMatch(), qPrintable(label.text));
    }

    void dateAxisStretchesItsStepToFillThePlot()
    {
        // The user's date separator stands for "/" of the pattern.
        const QLocale german(QLocale::German, QLocale::Germany);
        recreate(german, bodyWidthForPlot(6000));
        {
            // A control made later under another locale leaves this one's day-first dates alone.
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
            const ucGrivo american(nullptr, &host);
            QLocale::setDefault(german);
        }
        const QDate first(2023, 1, 1);
        control->setMinX(first);
        control->setMaxX(first.addDays(365));
        QVERIFY(control->XAsDate());
        control->setUnitX(90);

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        QVERIFY(control->XAsDate());
        // Nominal 90 days = 1,479 twips; four steps of 1,500 twips (91.25 days) span the plot.
        QCOMPARE(axes.xLines.size(), 2 * 5);
        QStringList expected;
        for (int k = 0; k < 5; ++k) {
            QVERIFY(std::abs(axes.xLines[2 * k].from.x() - (control->LeftScale() + 1500.0 * k)) < 0.5);
            expected << german.toString(first.addDays(int(91.25 * k)), QStringLiteral("dd.MM.yy"));
        }
        QCOMPARE(texts(axes.bottom), expected);
    }

    void invalidDateMinimumFallsBackToNumbers()
    {
        control->setMinX(-700000);
        control->setXAsDate(true);

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        QVERIFY(!control->XAsDate());
        QVERIFY(!axes.bottom.isEmpty());
        QCOMPARE(axes.bottom.first().text, QStringLiteral("-700,000"));
        for (const DrawOp &label : axes.bottom)
            QVERIFY2(convert::parseNumber(label.text).has_value(), qPrintable(label.text));
    }

    void gridLinesAndTickMarks_data()
    {
        QTest::addColumn<bool>("viewGrid");
        QTest::newRow("ticks") << false;
        QTest::newRow("grid") << true;
    }
    void gridLinesAndTickMarks()
    {
        QFETCH(bool, viewGrid);
        control->setViewGrid(viewGrid);
        control->setMaxY(1000);
        control->setUnitY(1); // one pixel a step: the Y labels are thinned

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        const Geometry g = geometry();
        const int marksPerTick = viewGrid ? 1 : 2;

        // Every X tick: 0, 10, ... 100.
        QCOMPARE(axes.xLines.size(), 11 * marksPerTick);
        for (const DrawOp &line : axes.xLines) {
            QCOMPARE(line.from.x(), line.to.x());
            if (viewGrid)
                QVERIFY(line.from.y() == g.PlotBottom && line.to.y() == g.PlotTop);
            else
                QCOMPARE(std::abs(line.to.y() - line.from.y()), 90.0);
        }

        // Y ticks only where the left label was printed, at the label's middle.
        QVERIFY(axes.left.size() > 3 && axes.left.size() < 100);
        QCOMPARE(axes.yLines.size(), axes.left.size() * marksPerTick);
        for (int i = 0; i < axes.left.size(); ++i) {
            const DrawOp &label = axes.left[i];
            const DrawOp &line = axes.yLines[i * marksPerTick];
            QCOMPARE(line.from.y(), line.to.y());
            const double value = QString(label.text).remove(QLatin1Char(',')).toDouble();
            const double tickY = g.PlotBottom - value * g.ScaleFactorY;
            QVERIFY2(std::abs(line.from.y() - tickY) < g.ScaleFactorY, qPrintable(label.text));
            if (label.from.y() > 0)
                QVERIFY(near(label.from.y() + control->TextHeight(label.text) / 2, line.from.y()));
            if (viewGrid)
                QVERIFY(line.from.x() == g.PlotLeft && line.to.x() == g.PlotRight);
            else
                QCOMPARE(std::abs(line.to.x() - line.from.x()), 90.0);
        }
        // Thinned labels never overlap.
        for (int i = 1; i < axes.left.size(); ++i)
            QVERIFY(axes.left[i].from.y() + control->TextHeight(QStringLiteral("9")) < axes.left[i - 1].from.y());
    }

    void rightLabelsStayInsideTheSurface_data()
    {
        QTest::addColumn<float>("rightScale");
        QTest::addColumn<bool>("inMargin");
        QTest::newRow("no right margin") << 0.f << false;
        QTest::newRow("margin narrower than the labels") << 45.f << false;
        QTest::newRow("wide margin") << 480.f << true;
    }
    void rightLabelsStayInsideTheSurface()
    {
        QFETCH(float, rightScale);
        QFETCH(bool, inMargin);
        control->setRightScale(rightScale);

        const Axes axes = draw();
        QVERIFY2(drawn, qPrintable(control->Errore()));
        const Geometry g = geometry();
        QCOMPARE(axes.right.size(), 11);
        for (const DrawOp &label : axes.right) {
            if (inMargin)
                QVERIFY(near(label.from.x(), g.SurfaceWidth - rightScale + 30));
            else
                QVERIFY(near(label.from.x() + control->TextWidth(label.text), g.SurfaceWidth - 30));
        }
        if (rightScale == 0)
            QCOMPARE(g.PlotRight, g.SurfaceWidth - 15);
    }

    void flagExitStopsTheDrawingWithoutAnError()
    {
        control->setMaxX(100000);
        control->setUnitX(1); // hundreds of ticks, events run after each
        FakeScheduler scheduler;
        grivo::Scheduler::setCurrent(&scheduler);
        bool visibleWhileDrawing = true;
        scheduler.onEventsRun = [&](int run) {
            if (run != 3)
                return;
            visibleWhileDrawing = surface()->isVisible();
            control->setFlagExit(true); // at the chance for events after the third tick
        };

        const bool drawn = control->SetScaleUnit();
        grivo::Scheduler::setCurrent(nullptr);
        QVERIFY(!drawn);
        QCOMPARE(control->Errore(), QString());
        QVERIFY(!visibleWhileDrawing);
        QVERIFY(surface()->isVisible());
        // Stopping clears the surface; nothing is drawn after that.
        const QList<DrawOp> ops = surface()->recordedOps();
        QVERIFY(ops.size() > 1);
        QCOMPARE(ops.last().kind, DrawOp::Kind::Clear);
        QCOMPARE(split(ops, geometry()).xLines.size(), 3 * 2); // three ticks, top and bottom marks
    }

    // A handler that destroys the control between two ticks ends the drawing at once; the
    // sanitizer build sees any touch of the control after that.
    void controlDestroyedWhileTheAxesAreDrawn()
    {
        control->setMaxX(100000);
        control->setUnitX(1);
        FakeScheduler scheduler;
        grivo::Scheduler::setCurrent(&scheduler);
        scheduler.onEventsRun = [&](int run) {
            if (run == 3)
                control.reset();
        };
        ucGrivo *const drawing = control.get();
        const bool drawn = drawing->SetScaleUnit();
        grivo::Scheduler::setCurrent(nullptr);
        QVERIFY(!drawn);
        QVERIFY(!control);
        QCOMPARE(scheduler.eventRuns, 3); // no chance for events after the destruction
    }

    void axisThatCannotBeDividedIsRefusedWithAReason_data()
    {
        QTest::addColumn<QByteArray>("minProperty");
        QTest::addColumn<QByteArray>("maxProperty");
        QTest::addColumn<QByteArray>("unitProperty");
        QTest::addColumn<QString>("axis");
        QTest::newRow("X") << QByteArray("MinX") << QByteArray("MaxX") << QByteArray("UnitX") << QStringLiteral("X");
        QTest::newRow("Y") << QByteArray("MinY") << QByteArray("MaxY") << QByteArray("UnitY") << QStringLiteral("Y");
    }
    void axisThatCannotBeDividedIsRefusedWithAReason()
    {
        QFETCH(QByteArray, minProperty);
        QFETCH(QByteArray, maxProperty);
        QFETCH(QByteArray, unitProperty);
        QFETCH(QString, axis);
        // Above 2^24 a 32-bit float cannot add 1: the ticks would never get past the first.
        control->setProperty(maxProperty.constData(), 16777226);
        control->setProperty(minProperty.constData(), 16777216);
        control->setProperty(unitProperty.constData(), 1);

        draw();
        QVERIFY(!drawn);
        QVERIFY2(control->Errore().startsWith(QStringLiteral("L'asse %1 non può essere suddiviso").arg(axis)),
                 qPrintable(control->Errore()));
        QVERIFY(surface()->isVisible());
    }

    void clearInScaleModeRedrawsTheAxes()
    {
        control->Clear();
        QCOMPARE(control->Errore(), QString());
        const Axes axes = split(surface()->recordedOps(), geometry());
        QCOMPARE(axes.xLines.size(), 2 * 11);
        QCOMPARE(axes.left.size(), 11);
    }
};

QTEST_MAIN(tst_axes)
#include "tst_axes.moc"
