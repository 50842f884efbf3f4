// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The animated tracing of the control: Disegna, the tracing core shared with route playback,
// and the small immediate drawing methods.

#include "Scheduler.h"
#include "TracePath.h"
#include "Tracer.h"
#include "basConvert.h"
#include "ucGrivo_p.h"

using grivo::Dialogs;
namespace convert = grivo::convert;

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

bool ucGrivoPrivate::TracePolyline()
{
    try {
        if (mapStyle == ucGrivo::Grivo && player->replaysSameRoute())
            pic_main->clear(); // replaying the same stored route wipes the old drawing first

        Errore.clear();
        DrawingInProgress = true;
        if (mapStyle == ucGrivo::Grivo)
            UpdateRouteMenus();

        const unsigned tracing = TracingNumber;
        const auto control = makeTracedControl();
        grivo::Tracer tracer(pic_main, *control, grivo::Scheduler::current());
        const auto outcome = surviving([&] { return tracer.trace(path->x(), path->y()); });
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

bool ucGrivoPrivate::announceDrawing()
{
    bool cancel = false;
    surviving([&] { Q_EMIT q->StartDrawing(cancel); });
    letEventsRun();
    return !cancel;
}

bool ucGrivo::Disegna()
{
    if (!isEnabled())
        return false;
    try {
        if (!d->announceDrawing())
            return false;
        d->flagExit = false;

        int count = 0;
        const bool ready = d->mapStyle == Grivo ? d->path->loadMap(d->Points.get(), count)
                                                 : d->path->loadChart(d->Points.get(), count);
        if (ready) {
            d->player->tracingOnePolyline();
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
