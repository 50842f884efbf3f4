// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// EditScaleSetting: the scale settings dialog shown for this control, modally or while the
// caller waits with events running.

#include "Scheduler.h"
#include "frmUnit.h"
#include "HostWindowHook.h"
#include "ucGrivo_p.h"

namespace {
// The modeless wait sleeps in the event loop; this only bounds one sleep, any event ends it.
constexpr qint64 WaitSliceMs = 250;
} // namespace

void ucGrivo::EditScaleSetting(short Modal, const QString &Title)
{
    if (d->mapStyle == Grivo)
        throw grivo::Error(grivo::errors::MethodInMapMode, QStringLiteral("Metodo non valido se 'MapStyle' = 0"));

    // "Disegna" can only redraw a control the user sees.
    const bool visibleAtStart = isVisible();
    const QPointer<frmUnit> dialog = &frmUnit::instance();
    dialog->load(this, d->localeForms.decimalSeparator);
    if (visibleAtStart)
        dialog->enableDraw();
    if (!Title.isEmpty())
        dialog->setWindowTitle(frmUnit::baseTitle() + QStringLiteral(": ") + Title);
    // Modality and the stays-on-top hint take effect when the window is shown again.
    if (dialog->isVisible())
        dialog->hide();

    dialog->setWaiting(true);
    try {
        if (Modal != 0) {
            // It stays off afterwards, so the host window cannot cover the modal dialog.
            d->windowHook->dropKeepOnTop();
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->show();
            dialog->activateWindow();
            d->surviving([&dialog] { dialog->exec(); });
        } else {
            dialog->setWindowFlag(Qt::WindowStaysOnTopHint, d->windowHook->keepOnTop());
            dialog->setWindowModality(Qt::NonModal);
            dialog->show();
            dialog->activateWindow();
            grivo::Scheduler &scheduler = grivo::Scheduler::current();
            while (dialog && dialog->IsOpen() && !d->flagExit)
                d->surviving([&scheduler] { scheduler.sleepUntil(scheduler.nowMs() + WaitSliceMs); });
        }
    } catch (const ucGrivoPrivate::ControlDestroyed &) {
        if (dialog)
            dialog->setWaiting(false);
        return; // nothing of the control may be touched
    }
    if (dialog)
        dialog->setWaiting(false);
    if (dialog && !dialog->Cancel())
        Q_EMIT ChangeScaleSetting(visibleAtStart);
}
