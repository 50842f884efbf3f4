// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Tracer.h"

#include "DrawingSurface_p.h"
#include "Scheduler.h"
#include "basConvert.h"
#include "clsInterpol.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace grivo {

namespace {

const QColor VertexMarkerColor = convert::colorFromValue(0x000000FF); // light red of the 16-colour palette

// A resume arrives as an event and wakes the sleep at once; the timer only bounds each sleep.
constexpr qint64 PauseCheckMs = 50;

// One segment as the stepping sees it: everything in 32-bit floats.
struct Segment {
    float x0, y0, x1, y1;
    float a, b;     // the fitted line y = a x + b
    float dx, dy;   // the distances to cover
    float sx, sy;   // one step along x and along y, towards the end
};

// Distances are rounded to 32-bit floats before every comparison.
float distance(float from, float to)
{
    return float(std::fabs(to - from));
}

Segment segmentBetween(double x0, double y0, double x1, double y1, const clsInterpol &fit, float baseStep)
{
    Segment s{};
    s.x0 = float(x0);
    s.y0 = float(y0);
    s.x1 = float(x1);
    s.y1 = float(y1);
    s.a = float(fit.CoefficienteAngolare());
    s.b = float(fit.TermineNoto());
    s.dx = std::fabs(s.x1 - s.x0);
    s.dy = std::fabs(s.y1 - s.y0);
    s.sx = s.x1 < s.x0 ? -baseStep : baseStep;
    s.sy = s.y1 < s.y0 ? -baseStep : baseStep;
    return s;
}

bool reachedEnd(const Segment &s, float cx, float cy)
{
    return distance(s.x0, cx) >= s.dx && distance(s.y0, cy) >= s.dy;
}

// One step: along x while x is short of its end, then along y. y follows from the unclamped
// x, so the last step overshoots and the clamp puts it exactly on the end.
void advance(const Segment &s, float &cx, float &cy)
{
    if (distance(s.x0, cx) < s.dx) {
        cx = cx + s.sx;
        cy = s.a * cx + s.b;
    } else {
        cy = cy + s.sy;
        cx = s.a == 0 ? s.x1 : (cy - s.b) / s.a;
    }
    if (distance(s.x0, cx) > s.dx)
        cx = s.x1;
    if (distance(s.y0, cy) > s.dy)
        cy = s.y1;
}

// The scheduler as the tracing's line fit sees it: the clock as the tracer last read it, so
// the fit's chances for events, within the same tick as the tracer's own, read no clock.
class StepClock : public Scheduler
{
public:
    explicit StepClock(Scheduler &real) : real(real) {}

    qint64 nowMs() const override { return reading; }
    void letEventsRun() override { real.letEventsRun(); }
    void letEventsRunOncePerTick(qint64 tickMs) override { real.letEventsRunOncePerTick(tickMs); }
    void sleepUntil(qint64 dueMs) override { real.sleepUntil(dueMs); }

    Scheduler &real; // not owned
    qint64 reading = 0;
};

} // namespace

class Tracer::Private : public StopRequest
{
public:
    Private(DrawingSurface *surface, const Control &control, Scheduler &scheduler)
        : surface(surface), control(control), scheduler(scheduler), clock(scheduler)
    {
    }

    // The line fit asks this too, so it also ends its sums when the surface is gone.
    bool stopRequested() const override { return !surface || control.stopRequested(); }

    std::optional<Outcome> interruption() const;
    std::optional<Outcome> holdWhilePaused();
    std::optional<Outcome> afterEvents();
    std::optional<Outcome> checkpoint();
    void WaitDelay();
    std::optional<Outcome> traceSegment(clsInterpol &fit, double x0, double y0, double x1, double y1);
    std::optional<Outcome> stepAlong(const Segment &segment, const Settings &settings);
    QRectF visibleArea(const Settings &settings) const;
    void drawVertexMarker(double x, double y, const Settings &settings);

    QPointer<DrawingSurface> surface;   // not owned; cleared when a handler destroys it
    const Control &control;             // not owned
    Scheduler &scheduler;               // not owned
    StepClock clock;                    // the one clock reading of the current step
    QString errorText;
};

// Checked after everything that lets events run: a surface that went away means the control
// went away, and nothing of it may be touched again.
std::optional<Tracer::Outcome> Tracer::Private::interruption() const
{
    if (!surface)
        return Outcome::Abandoned;
    if (control.stopRequested())
        return Outcome::Stopped;
    return std::nullopt;
}

std::optional<Tracer::Outcome> Tracer::Private::holdWhilePaused()
{
    for (;;) {
        if (!surface)
            return Outcome::Abandoned;
        if (!control.paused())
            return std::nullopt;
        if (control.stopRequested())
            return Outcome::Stopped;
        // Only an event can lift the pause, so the paused tracing sleeps on the event loop.
        scheduler.sleepUntil(scheduler.nowMs() + PauseCheckMs);
        clock.reading = scheduler.nowMs();
    }
}

// What follows every chance for events: a pause holds the tracing, a stop or the control's
// end finishes it.
std::optional<Tracer::Outcome> Tracer::Private::afterEvents()
{
    if (const auto end = holdWhilePaused())
        return end;
    return interruption();
}

// A chance for events within the current clock tick (none when they ran in it already), then
// what follows it; the clock reading begins the next step.
std::optional<Tracer::Outcome> Tracer::Private::checkpoint()
{
    clock.reading = scheduler.nowMs();
    scheduler.letEventsRunOncePerTick(clock.reading);
    return afterEvents();
}

void Tracer::Private::WaitDelay()
{
    // The wait's last reading of the clock begins the next step.
    clock.reading = scheduler.wait(control.delay(), [this] { return stopRequested(); }, clock.reading);
}

std::optional<Tracer::Outcome> Tracer::Private::traceSegment(clsInterpol &fit, double x0, double y0, double x1,
                                                             double y1)
{
    if (const auto end = checkpoint())
        return end;

    const double xs[] = {x0, x1}, ys[] = {y0, y1};
    const bool fitted = fit.Interpolazione(xs, ys);
    if (!surface)
        return Outcome::Abandoned; // the fit lets events run as well
    if (!fitted) {
        errorText = fit.Errore();
        return Outcome::Failed;
    }

    const Settings settings = control.settings();
    surface->setPenWidth(settings.drawWidth);
    if (settings.delay == 0) {
        surface->drawLine(QPointF(x0, y0), QPointF(x1, y1), settings.foreColor);
    } else if (const auto end = stepAlong(segmentBetween(x0, y0, x1, y1, fit, settings.baseStep), settings)) {
        return end;
    }
    if (settings.viewPoints) {
        surface->setPenWidth(1);
        drawVertexMarker(x0, y0, settings);
    }
    return std::nullopt;
}

QRectF Tracer::Private::visibleArea(const Settings &settings) const
{
    // A step whose line keeps this far away from the surface leaves no pixel on it.
    const double margin = settings.drawWidth * std::max(settings.twipsPerPixelX, settings.twipsPerPixelY);
    return QRectF(0, 0, surface->scaleWidth(), surface->scaleHeight()).adjusted(-margin, -margin, margin, margin);
}

std::optional<Tracer::Outcome> Tracer::Private::stepAlong(const Segment &segment, const Settings &settings)
{
    const QRectF visible = visibleArea(settings);
    float cx = segment.x0, cy = segment.y0;
    QPointF previous(cx, cy);
    while (!reachedEnd(segment, cx, cy)) {
        if (control.stopRequested())
            return Outcome::Stopped;
        float nx = cx, ny = cy;
        advance(segment, nx, ny);
        // Far from the origin a step is lost in the floats' rounding (a step of 30 no longer
        // moves beyond 2^29 twips): the rest of the segment is then one step, so the walk ends.
        if (nx == cx && ny == cy && segment.sx != 0) {
            nx = segment.x1;
            ny = segment.y1;
        }
        const QPointF current(nx, ny);
        // A step that cannot be seen is not waited for, so far-off data costs no time; events
        // still run, so it can be stopped or paused like any other.
        const bool seen = QRectF(previous, current).normalized().adjusted(-1, -1, 1, 1).intersects(visible);
        if (seen)
            WaitDelay();
        if (const auto end = seen ? afterEvents() : checkpoint())
            return end;
        cx = nx;
        cy = ny;
        if (seen)
            surface->drawLine(previous, current, settings.foreColor);
        previous = current;
    }
    return std::nullopt;
}

void Tracer::Private::drawVertexMarker(double x, double y, const Settings &settings)
{
    const double w = settings.twipsPerPixelX, h = settings.twipsPerPixelY;
    surface->drawRectangle(QPointF(x - w, y - h), QPointF(x + w, y + h), VertexMarkerColor);
}

Tracer::Tracer(DrawingSurface *surface, const Control &control, Scheduler &scheduler)
    : d(std::make_unique<Private>(surface, control, scheduler))
{
}

Tracer::~Tracer() = default;

Tracer::Outcome Tracer::trace(std::vector<double> x, std::vector<double> y)
{
    // x and y are this tracing's own copies, and so is the fit: a nested tracing started by a
    // handler shares neither.
    d->errorText.clear();
    if (!d->surface)
        return Outcome::Abandoned;
    clsInterpol fit;
    fit.setOwner(d.get());
    fit.setScheduler(&d->clock);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (const auto end = d->traceSegment(fit, x[k], y[k], x[k + 1], y[k + 1]))
            return *end;
    }
    const Settings settings = d->control.settings();
    if (settings.viewPoints && n > 0) {
        d->surface->setPenWidth(1);
        d->drawVertexMarker(x[n - 1], y[n - 1], settings);
    }
    d->surface->setPenWidth(settings.drawWidth);
    return Outcome::Completed;
}

QString Tracer::errorText() const
{
    return d->errorText;
}

} // namespace grivo
