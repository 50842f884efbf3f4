// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control as each of its parts sees it: every Host of a part, over the private class. Only
// here do the parts' needs meet the fields that serve them.

#include "Database.h"
#include "DrawingSurface_p.h"
#include "GrivoLibrary_p.h"
#include "HostWindowHook.h"
#include "MenuCommands.h"
#include "RouteCommands.h"
#include "RoutePlayer.h"
#include "RouteRecorder.h"
#include "TracePath.h"
#include "Tracer.h"
#include "ViewCommands.h"
#include "basConvert.h"
#include "frmList.h"
#include "ucGrivo_p.h"

namespace {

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
            m_foreColor = grivo::convert::colorFromValue(m_foreValue);
        }
        return m_foreColor;
    }

    QPointer<ucGrivo> m_alive;
    const ucGrivoPrivate *m_d; // not owned; valid while m_alive is set
    const unsigned m_tracing;
    mutable quint32 m_foreValue = 0;
    mutable QColor m_foreColor;
};

class ControlScaleHost : public grivo::ScaleSystem::Host
{
public:
    explicit ControlScaleHost(ucGrivoPrivate &control) : d(control) {}

    grivo::AxisSettings &axis(Qt::Orientation orientation) override
    {
        return orientation == Qt::Horizontal ? d.axisX : d.axisY;
    }
    grivo::ScaleMargins &margins() override { return d.margins; }
    bool gridVisible() const override { return d.viewGrid; }
    bool chartMode() const override { return d.mapStyle == ucGrivo::ScaleSystem; }
    bool runTime() const override { return d.isRunTime(); }
    void changed(const char *property) override { d.notify(property); }
    void showError(const QString &text) override
    {
        d.message(text, grivo::Dialogs::Buttons::Ok, grivo::Dialogs::Icon::Critical);
    }
    QSizeF surfaceTwips() const override { return {d.pic_main->scaleWidth(), d.pic_main->scaleHeight()}; }
    QSizeF twipsPerPixel() const override { return {d.TwipsPerPixelX, d.TwipsPerPixelY}; }

private:
    ucGrivoPrivate &d; // the control owns the coordinate system, which uses this host
};

// The path's view of its control: the scale values and the drawing state stay here.
class ControlPathHost : public grivo::TracePath::Host
{
public:
    explicit ControlPathHost(ucGrivoPrivate &control) : d(control) {}

    void letEventsRun() override { d.letEventsRun(false); }
    bool stopRequested() const override { return d.flagExit; }
    bool scaleSystem() const override { return d.mapStyle == ucGrivo::ScaleSystem; }
    const grivo::ScaleMap &computeScale() override
    {
        d.scale.compute();
        return d.scale.map();
    }
    void markDateAxis(Qt::Orientation axis) override
    {
        // Switched at once, without a change report or a redraw.
        (axis == Qt::Horizontal ? d.axisX : d.axisY).asDate = true;
    }
    void loadingFailed(const QString &errore) override
    {
        d.DrawingInProgress = false;
        d.DrawingPaused = false;
        d.Errore = errore;
    }
    void setErrore(const QString &text) override { d.Errore = text; }

private:
    ucGrivoPrivate &d; // the control owns the path, which owns this host
};

// The player's view of its control: the database connection, the drawing state and the
// list window stay with the control.
class ControlPlayerHost : public grivo::RoutePlayer::Host
{
public:
    explicit ControlPlayerHost(ucGrivoPrivate &control) : d(control) {}

    grivo::Database &connection() override { return d.routeConnection(); }
    bool databaseFailed() const override { return d.DatabaseFailed; }
    QString databaseAddress() const override { return grivo::Database::withoutPassword(d.RouteDatabaseFile()); }
    std::optional<QString> pendingRoute() const override
    {
        return d.recorder->pending() ? std::optional(d.recorder->routeName()) : std::nullopt;
    }
    void setErrore(const QString &text) override { d.Errore = text; }
    grivo::Dialogs::Answer message(const QString &text, grivo::Dialogs::Buttons buttons, grivo::Dialogs::Icon icon) override
    {
        return d.surviving([&] { return d.message(text, buttons, icon); });
    }
    QString chooseFromList(const QStringList &names, const QString &caption) override
    {
        frmList &list = frmList::instance();
        list.setRoutes(names);
        list.setWindowTitle(caption);
        return d.surviving([&] { return list.choose(d.windowHook->keepOnTop()); });
    }
    void clearStop() override { d.flagExit = false; }
    bool pauseRunningTracing() override
    {
        if (!d.DrawingInProgress)
            return false;
        d.DrawingPaused = !d.DrawingPaused;
        d.menus.showPause(d.DrawingPaused);
        return true;
    }
    bool startDrawing() override { return d.announceDrawing(); }
    grivo::TracePath &path() override { return *d.path; }
    bool trace() override { return d.TracePolyline(); }

private:
    ucGrivoPrivate &d; // the control owns the player, which owns this host
};

// The route commands' view of their control.
class ControlRouteCommandsHost : public grivo::RouteCommands::Host
{
public:
    explicit ControlRouteCommandsHost(ucGrivoPrivate &control) : d(control) {}

    grivo::Database &connection() override { return d.routeConnection(); }
    bool tracing() const override { return d.DrawingInProgress; }
    void stopDrawing() override { d.StopDrawing(); }
    bool confirm(const QString &text, const QString &title) override
    {
        return d.surviving([&] {
            return d.message(text, grivo::Dialogs::Buttons::YesNo, grivo::Dialogs::Icon::Question, title, 1);
        }) == grivo::Dialogs::Answer::Yes;
    }
    void setErrore(const QString &text) override { d.Errore = text; }
    void showFailure(const QString &text) override
    {
        d.surviving([&] { d.message(text, grivo::Dialogs::Buttons::Ok, grivo::Dialogs::Icon::Critical); });
    }
    bool routeCommandsOn() const override
    {
        return d.enableMenu && d.mapStyle == ucGrivo::Grivo && !d.DatabaseFailed;
    }
    void startCreation(bool freehand) override
    {
        using Kind = grivo::RouteRecorder::Kind;
        d.surviving([&] { d.recorder->start(freehand ? Kind::Freehand : Kind::Points); });
    }
    void commitCreation() override { d.surviving([this] { d.recorder->commit(); }); }

private:
    ucGrivoPrivate &d; // the control owns the commands, which own this host
};

// The view commands' view of their control. Each step that may let handlers run goes through
// surviving(), so a handler that destroyed the control ends the command.
class ControlViewHost : public grivo::ViewCommands::Host
{
public:
    explicit ControlViewHost(ucGrivoPrivate &control) : d(control) {}

    void clear() override { d.surviving([this] { d.q->Clear(); }); }
    void editScale() override { d.surviving([this] { d.q->EditScaleSetting(1, QString()); }); }
    void switchMode(grivo::ViewCommands::Mode mode) override
    {
        d.surviving([&] { d.SwitchMode(mode == grivo::ViewCommands::Mode::ScaleSystem ? ucGrivo::ScaleSystem : ucGrivo::Grivo); });
    }
    void toggleKeepOnTop() override { d.windowHook->ToggleKeepOnTop(d.windowHook->hostWindow()); }
    QString choosePicture(const QString &title, const QString &filters) override
    {
        // The dialog starts in its own default folder.
        return d.surviving([&] { return grivo::Dialogs::current().openFile(title, filters, QString(), d.q->window()); });
    }
    grivo::Dialogs::Answer message(const QString &text, grivo::Dialogs::Buttons buttons, grivo::Dialogs::Icon icon) override
    {
        return d.surviving([&] { return d.message(text, buttons, icon); });
    }
    grivo::DrawingSurface &surface() override { return *d.pic_main; }
    void pictureChanged() override
    {
        if (d.autoSize)
            d.Layout();
    }
    void retraceRunningTracing() override
    {
        if (!d.DrawingInProgress)
            return;
        // The running tracing is below this call on the stack: let it see the stop once, then
        // replace it, since a playback started while it still counts as running would only
        // pause it.
        d.flagExit = true; // the field only: the property would also clear the drawing
        d.letEventsRun();
        d.flagExit = false;
        d.DrawingInProgress = false;
        d.DrawingPaused = false;
        ++d.TracingNumber; // the replaced tracing stops at its next check
        d.surviving([this] { d.q->DisegnaTracciato(d.player->currentRoute()); });
    }

private:
    ucGrivoPrivate &d; // the control owns the commands, which own this host
};

// The recorder's view of its control.
class ControlRecorderHost : public grivo::RouteRecorder::Host
{
public:
    explicit ControlRecorderHost(ucGrivoPrivate &control) : d(control) {}

    grivo::Database &connection() override { return d.routeConnection(); }
    grivo::DrawingSurface &surface() override { return *d.pic_main; }
    grivo::MenuModel &menus() override { return d.menus; }
    bool menusEnabled() const override { return d.enableMenu; }
    bool databaseFailed() const override { return d.DatabaseFailed; }
    grivo::Dialogs::Answer message(const QString &text, grivo::Dialogs::Buttons buttons, grivo::Dialogs::Icon icon,
                                   const QString &title) override
    {
        return d.message(text, buttons, icon, title);
    }
    std::optional<bool> askToKeep(const QString &question) override { return d.askToKeepPendingRoute(question); }
    QString inputBox(const QString &prompt) override
    {
        return grivo::Dialogs::current().inputBox(prompt, GrivoLibrary::title(), QString(), d.q->window());
    }
    void setErrore(const QString &text) override { d.Errore = text; }
    void setCurrentRoute(const QString &name) override { d.player->setCurrentRoute(name); }

private:
    ucGrivoPrivate &d; // the control owns the recorder, which owns this host
};

// The window menu's view of its control.
class ControlWindowHost final : public grivo::HostWindowHook::Host
{
public:
    explicit ControlWindowHost(ucGrivoPrivate &control) : d(control) {}

    QWidget &control() override { return *d.q; }
    QWidget &surface() override { return *d.pic_main; }
    bool menuEnabled() const override { return d.enableMenu; }
    grivo::HostWindowHook::Mode mode() const override
    {
        return d.mapStyle == ucGrivo::ScaleSystem ? grivo::HostWindowHook::Mode::ScaleSystem
                                                  : grivo::HostWindowHook::Mode::Map;
    }
    bool databaseFailed() const override { return d.DatabaseFailed; }
    void updateRouteMenus() override { d.UpdateRouteMenus(); }
    void runCommand(const QString &itemName) override { d.commands->runFromMenu(itemName); }
    void showAbout() override { d.q->About(); }

private:
    ucGrivoPrivate &d; // owns the hook, which owns this
};

} // namespace

std::unique_ptr<grivo::Tracer::Control> ucGrivoPrivate::makeTracedControl()
{
    return std::make_unique<TracedControl>(q, this);
}

std::unique_ptr<grivo::TracePath> ucGrivoPrivate::makeTracePath()
{
    return std::make_unique<grivo::TracePath>(std::make_unique<ControlPathHost>(*this));
}

std::unique_ptr<grivo::RouteCommands> ucGrivoPrivate::makeRouteCommands()
{
    return std::make_unique<grivo::RouteCommands>(std::make_unique<ControlRouteCommandsHost>(*this), *player, menus);
}

std::unique_ptr<grivo::ViewCommands> ucGrivoPrivate::makeViewCommands()
{
    return std::make_unique<grivo::ViewCommands>(std::make_unique<ControlViewHost>(*this));
}

std::unique_ptr<grivo::RoutePlayer> ucGrivoPrivate::makePlayer()
{
    return std::make_unique<grivo::RoutePlayer>(std::make_unique<ControlPlayerHost>(*this));
}

std::unique_ptr<grivo::RouteRecorder> ucGrivoPrivate::makeRecorder()
{
    return std::make_unique<grivo::RouteRecorder>(std::make_unique<ControlRecorderHost>(*this));
}

std::unique_ptr<grivo::HostWindowHook> ucGrivoPrivate::makeWindowHook()
{
    auto hook = std::make_unique<grivo::HostWindowHook>(std::make_unique<ControlWindowHost>(*this), menus);
    menus.onChanged = [target = hook.get()](const grivo::MenuItem &item) { target->mirror(item); };
    return hook;
}

std::unique_ptr<grivo::ScaleSystem::Host> ucGrivoPrivate::makeScaleHost()
{
    return std::make_unique<ControlScaleHost>(*this);
}
