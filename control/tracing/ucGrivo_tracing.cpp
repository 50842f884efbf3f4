// The animated tracing of the control: Disegna, the preparations of its points, the
// tracing core shared with route playback, and the small immediate drawing methods.

#include "EventLoop.h"
#include "GrivoLibrary_p.h"
#include "basConvert.h"
#include "clsInterpol.h"
#include "tyPoint.h"
#include "ucGrivo_p.h"

#include <cmath>

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {
using grivo::convert::CR;
const QColor VertexMarkerColor = convert::colorFromValue(0x000000FF); // light red of the 16-colour palette
} // namespace

bool ucGrivoPrivate::letEventsRunAlive(bool always)
{
    QPointer<ucGrivo> alive(q);
    if (always)
        grivo::platform::letEventsRun();
    else
        grivo::platform::letEventsRunSoon();
    return !alive.isNull();
}

void ucGrivoPrivate::waitWhilePaused(WaitSchedule *schedule, bool &stop)
{
    stop = false;
    if (!DrawingPaused)
        return;
    QPointer<ucGrivo> alive(q);
    // Only an event can resume the trace, so the pause sleeps on the event loop.
    QTimer wake;
    wake.start(50);
    while (DrawingPaused) {
        if (flagExit) {
            stop = true;
            return;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!alive)
            throw ControlDestroyed{};
    }
    if (schedule)
        schedule->dueMs = -1; // the pause is not time the trace has to catch up
}

bool ucGrivoPrivate::PrepareMapTrace(int &count)
{
    count = 0;
    try {
        if (!Points)
            throw grivo::Error::objectNotSet();
        count = Points->Count();
        if (count < 1)
            return false;
        fillTrace(std::size_t(count), [this](std::size_t i) {
            const tyPoint *point = Points->Item(int(i) + 1);
            return std::pair(convert::toDouble(grivo::Variant::fromQVariant(point->x())),
                             convert::toDouble(grivo::Variant::fromQVariant(point->Y())));
        });
        return true;
    } catch (const grivo::Error &error) {
        failLoading(error);
        return false;
    }
}

void ucGrivoPrivate::fillTrace(std::size_t count, const std::function<std::pair<double, double>(std::size_t)> &vertex)
{
    TraceX.assign(count, 0.0);
    TraceY.assign(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        std::tie(TraceX[i], TraceY[i]) = vertex(i);
        if (!letEventsRunAlive(false))
            throw ControlDestroyed{};
        if (flagExit)
            break; // the tracing then ends at its first check
    }
}

void ucGrivoPrivate::failLoading(const grivo::Error &error)
{
    DrawingInProgress = false;
    DrawingPaused = false;
    Errore = error.description();
    // Loading map points in scale-system mode is the usual cause; say how to get out of it.
    if (mapStyle == ucGrivo::ScaleSystem)
        Errore += QString(CR) + CR + QStringLiteral("Per eseguire un'operazione di tracciato impostare 'MapStyle' = 0");
}

bool ucGrivoPrivate::PrepareScaleTrace(int &count)
{
    count = 0;
    try {
        if (!Points)
            throw grivo::Error::objectNotSet();
        count = Points->Count();
        if (count < 2)
            return false;
        if (!ComputeScale())
            return false;
        TraceX.assign(std::size_t(count), 0.0);
        TraceY.assign(std::size_t(count), 0.0);
        const auto valueOf = [](const QVariant &raw, bool &dateFlag) -> double {
            const grivo::Variant value = grivo::Variant::fromQVariant(raw);
            if (const auto serial = convert::dateSerialOf(value)) {
                dateFlag = true; // switched at once, without a change report or a redraw
                return *serial;
            }
            return float(convert::toDouble(value));
        };
        for (int i = 0; i < count; ++i) {
            const tyPoint *point = Points->Item(i + 1);
            const double vx = valueOf(point->x(), xAsDate);
            TraceX[std::size_t(i)] = float(leftScale + (vx - scale.OriginX) * scale.ScaleFactorX);
            const double vy = valueOf(point->Y(), yAsDate);
            const float h = float(bottomScale + (vy - scale.OriginY) * scale.ScaleFactorY);
            TraceY[std::size_t(i)] = float(scale.SurfaceHeight - h);
        }
        return true;
    } catch (const grivo::Error &error) {
        Errore = error.description();
        return false;
    }
}

void ucGrivoPrivate::drawVertexMarker(double x, double y)
{
    pic_main->drawRectangle(QPointF(x - TwipsPerPixelX, y - TwipsPerPixelY), QPointF(x + TwipsPerPixelX, y + TwipsPerPixelY),
                            VertexMarkerColor);
}

bool ucGrivoPrivate::TracePolyline()
{
    bool result = false;
    try {
        const std::size_t n = TraceX.size();
        if (mapStyle == ucGrivo::Grivo && !CurrentRoute.isEmpty()
            && CurrentRoute.compare(PreviousRoute, Qt::CaseInsensitive) == 0
            && (BranchCount == 1 || (BranchCount > 1 && CurrentBranch == 1)))
            pic_main->clear(); // replaying the same stored route wipes the old drawing first

        Errore.clear();
        DrawingInProgress = true;
        if (mapStyle == ucGrivo::Grivo)
            UpdateRouteMenus();

        clsInterpol interpol;
        interpol.setOwner(q);
        WaitSchedule schedule;
        const QColor foreground = convert::colorFromValue(foreColor);
        bool stopped = false;

        for (std::size_t k = 0; k + 1 < n && !stopped; ++k) {
            if (!letEventsRunAlive(false))
                throw ControlDestroyed{};
            waitWhilePaused(&schedule, stopped);
            if (stopped || flagExit) {
                stopped = true;
                break;
            }

            const double x0d = TraceX[k], y0d = TraceY[k], x1d = TraceX[k + 1], y1d = TraceY[k + 1];
            if (!interpol.Interpolazione({x0d, x1d}, {y0d, y1d})) {
                Errore = interpol.Errore();
                stopped = true;
                break;
            }
            const float a = float(interpol.CoefficienteAngolare());
            const float b = float(interpol.TermineNoto());

            // The stepping runs in 32-bit floats, distances rounded before every comparison.
            const float x0 = float(x0d), y0 = float(y0d), x1 = float(x1d), y1 = float(y1d);
            const float dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
            float cx = x0, cy = y0, px = x0, py = y0;
            const float sx = x1 < x0 ? -baseStep : baseStep;
            const float sy = y1 < y0 ? -baseStep : baseStep;
            const auto distance = [](float from, float to) { return float(std::fabs(to - from)); };

            pic_main->setPenWidth(drawWidth);
            if (delay == 0) {
                pic_main->drawLine(QPointF(x0d, y0d), QPointF(x1d, y1d), foreground);
            } else {
                for (;;) {
                    if (distance(x0, cx) >= dx && distance(y0, cy) >= dy)
                        break;
                    if (flagExit) {
                        stopped = true;
                        break;
                    }
                    QPointer<ucGrivo> alive(q);
                    WaitDelay(&schedule);
                    if (!alive)
                        throw ControlDestroyed{};
                    waitWhilePaused(&schedule, stopped);
                    if (stopped || flagExit) {
                        stopped = true;
                        break;
                    }
                    if (distance(x0, cx) < dx) {
                        cx = cx + sx;
                        cy = a * cx + b;
                    } else {
                        cy = cy + sy;
                        cx = a == 0 ? x1 : (cy - b) / a;
                    }
                    if (distance(x0, cx) > dx)
                        cx = x1;
                    if (distance(y0, cy) > dy)
                        cy = y1;
                    pic_main->drawLine(QPointF(px, py), QPointF(cx, cy), foreground);
                    px = cx;
                    py = cy;
                }
                if (stopped)
                    break;
            }
            if (viewPoints) {
                pic_main->setPenWidth(1);
                drawVertexMarker(x0d, y0d);
            }
        }

        if (!stopped) {
            if (viewPoints && n > 0) {
                pic_main->setPenWidth(1);
                drawVertexMarker(TraceX[n - 1], TraceY[n - 1]);
            }
            pic_main->setPenWidth(drawWidth);
            if (!title.isEmpty())
                PrintTitle();
            result = true;
            if (!letEventsRunAlive())
                throw ControlDestroyed{};
            Q_EMIT q->FinishDrawing();
        }

        DrawingInProgress = false;
        DrawingPaused = false;
        if (mapStyle == ucGrivo::Grivo)
            UpdateRouteMenus();
        if (flagExit)
            result = true;
        return result;
    } catch (const grivo::Error &error) {
        DrawingInProgress = false;
        DrawingPaused = false;
        Errore = error.description();
        return false;
    }
}

bool ucGrivo::Disegna()
{
    if (!isEnabled())
        return false;
    try {
        bool cancel = false;
        Q_EMIT StartDrawing(cancel);
        if (!d->letEventsRunAlive())
            return false;
        if (cancel)
            return false;
        d->flagExit = false;

        int count = 0;
        const bool ready = d->mapStyle == Grivo ? d->PrepareMapTrace(count) : d->PrepareScaleTrace(count);
        if (ready) {
            d->BranchCount = 1;
            return d->TracePolyline();
        }
        if (!d->Errore.isEmpty())
            throw grivo::Error(grivo::errors::TracingFailed, d->Errore);
        if (count >= 2) {
            d->message(QStringLiteral("Coordinate non valide"), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
            return false;
        }
        throw grivo::Error(grivo::errors::TooFewPoints,
                           QStringLiteral("Numero di punti insufficiente per eseguire il tracciamento."));
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        return false; // the control went away while events ran; nothing of it may be touched
    }
}

void ucGrivo::Clear()
{
    d->pic_main->clear();
    if (d->mapStyle == ScaleSystem)
        SetScaleUnit();
}

void ucGrivo::DrawLine(float X1, float Y1, float X2, float Y2)
{
    if (!isEnabled() || d->flagExit)
        return;
    d->pic_main->drawLine(QPointF(X1, Y1), QPointF(X2, Y2), convert::colorFromValue(d->foreColor));
}

void ucGrivo::PrintText(const QString &Text)
{
    if (!isEnabled() || d->flagExit)
        return;
    d->pic_main->setForeColor(convert::colorFromValue(d->textColor));
    d->pic_main->printText(Text);
}
