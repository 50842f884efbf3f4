// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The animated tracing of the control: Disegna, the preparations of its points, the
// tracing core shared with route playback, and the small immediate drawing methods.

#include "GrivoLibrary_p.h"
#include "Scheduler.h"
#include "Tracer.h"
#include "basConvert.h"
#include "ucGrivo_p.h"

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {
using grivo::convert::CR;

// The control as its tracer sees it. A handler that runs while the tracer lets events run may
// destroy the control, so every read first makes sure it is still there.
class TracedControl : public grivo::Tracer::Control
{
public:
    TracedControl(ucGrivo *q, const ucGrivoPrivate *d) : m_alive(q), m_d(d), m_tracing(d->TracingNumber) {}

    // A tracing that another one replaced (a new picture traces the route again) stops too.
    bool stopRequested() const override { return !m_alive || m_d->flagExit || m_d->TracingNumber != m_tracing; }
    bool paused() const override { return m_alive && m_d->DrawingPaused; }
    float delay() const override { return m_alive ? m_d->delay : 0.0f; }
    grivo::Tracer::Settings settings() const override
    {
        if (!m_alive)
            return {};
        grivo::Tracer::Settings settings;
        settings.baseStep = m_d->baseStep;
        settings.delay = m_d->delay;
        settings.drawWidth = m_d->drawWidth;
        settings.foreColor = foreColor();
        settings.viewPoints = m_d->viewPoints;
        settings.twipsPerPixelX = m_d->TwipsPerPixelX;
        settings.twipsPerPixelY = m_d->TwipsPerPixelY;
        return settings;
    }

private:
    // Read at every segment, and almost never changed during a trace.
    QColor foreColor() const
    {
        if (m_d->foreColor != m_foreValue || !m_foreColor.isValid()) {
            m_foreValue = m_d->foreColor;
            m_foreColor = convert::colorFromValue(m_foreValue);
        }
        return m_foreColor;
    }

    QPointer<ucGrivo> m_alive;
    const ucGrivoPrivate *m_d; // not owned; valid while m_alive is set
    const unsigned m_tracing;
    mutable quint32 m_foreValue = 0;
    mutable QColor m_foreColor;
};
} // namespace

bool ucGrivoPrivate::letEventsRunAlive(bool always)
{
    grivo::Scheduler &scheduler = grivo::Scheduler::current();
    if (always) {
        QPointer<ucGrivo> alive(q);
        scheduler.letEventsRun();
        return !alive.isNull();
    }
    // Called once per point: within a tick nothing runs, and nothing needs watching.
    const qint64 tick = scheduler.nowMs();
    if (!scheduler.isNewTick(tick))
        return true;
    QPointer<ucGrivo> alive(q);
    scheduler.letEventsRunOncePerTick(tick);
    return !alive.isNull();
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
            const int index = int(i) + 1;
            if (const auto numbers = Points->numbersAt(index))
                return *numbers;
            return std::pair(convert::toDouble(grivo::Variant::fromQVariant(Points->xAt(index))),
                             convert::toDouble(grivo::Variant::fromQVariant(Points->yAt(index))));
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
        letEventsRun(false);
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
        scale.compute();
        const grivo::ScaleMap &scaleMap = scale.map();
        const grivo::ScaleMap::Geometry &geometry = scaleMap.geometry();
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
            const double vx = valueOf(Points->xAt(i + 1), axisX.asDate);
            TraceX[std::size_t(i)] = float(scaleMap.valueToSurfaceX(vx));
            const double vy = valueOf(Points->yAt(i + 1), axisY.asDate);
            const float h = float(margins.bottom + (vy - geometry.OriginY) * geometry.ScaleFactorY);
            TraceY[std::size_t(i)] = float(geometry.SurfaceHeight - h);
        }
        return true;
    } catch (const grivo::Error &error) {
        Errore = error.description();
        return false;
    }
}

bool ucGrivoPrivate::TracePolyline()
{
    try {
        if (mapStyle == ucGrivo::Grivo && !CurrentRoute.isEmpty()
            && CurrentRoute.compare(PreviousRoute, Qt::CaseInsensitive) == 0
            && (BranchCount == 1 || (BranchCount > 1 && CurrentBranch == 1)))
            pic_main->clear(); // replaying the same stored route wipes the old drawing first

        Errore.clear();
        DrawingInProgress = true;
        if (mapStyle == ucGrivo::Grivo)
            UpdateRouteMenus();

        const unsigned tracing = TracingNumber;
        const TracedControl control(q, this);
        grivo::Tracer tracer(pic_main, control, grivo::Scheduler::current());
        const auto outcome = surviving([&] { return tracer.trace(TraceX, TraceY); });
        if (outcome == grivo::Tracer::Outcome::Abandoned)
            throw ControlDestroyed{};
        if (outcome == grivo::Tracer::Outcome::Failed)
            Errore = tracer.errorText();
        const bool result = outcome == grivo::Tracer::Outcome::Completed && finishTrace();

        DrawingInProgress = false;
        DrawingPaused = false;
        if (mapStyle == ucGrivo::Grivo)
            UpdateRouteMenus();
        // A stopped tracing, or one that another replaced, counts as done.
        return result || flagExit || TracingNumber != tracing;
    } catch (const grivo::Error &error) {
        DrawingInProgress = false;
        DrawingPaused = false;
        Errore = error.description();
        return false;
    }
}

bool ucGrivoPrivate::finishTrace()
{
    if (!title.isEmpty())
        PrintTitle();
    letEventsRun();
    surviving([this] { Q_EMIT q->FinishDrawing(); });
    return true;
}

bool ucGrivo::Disegna()
{
    if (!isEnabled())
        return false;
    try {
        bool cancel = false;
        d->surviving([&] { Q_EMIT StartDrawing(cancel); });
        d->letEventsRun();
        if (cancel)
            return false;
        d->flagExit = false;

        int count = 0;
        const bool ready = d->mapStyle == Grivo ? d->PrepareMapTrace(count) : d->PrepareScaleTrace(count);
        if (ready) {
            d->BranchCount = 1;
            const bool traced = d->TracePolyline();
            d->publishChanges(); // Errore, FlagExit
            return traced;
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
