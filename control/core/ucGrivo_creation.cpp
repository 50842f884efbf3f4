// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Creating routes with the mouse: the control's side of the route recorder.

#include "GrivoError.h"
#include "GrivoLibrary_p.h"
#include "RouteRecorder.h"
#include "ucGrivo_p.h"

namespace {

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
    QString inputBox(const QString &prompt) override
    {
        return grivo::Dialogs::current().inputBox(prompt, GrivoLibrary::title(), QString(), d.q->window());
    }
    void setErrore(const QString &text) override { d.Errore = text; }
    void setCurrentRoute(const QString &name) override { d.CurrentRoute = name; }

private:
    ucGrivoPrivate &d; // the control owns the recorder, which owns this host
};

} // namespace

std::unique_ptr<grivo::RouteRecorder> ucGrivoPrivate::makeRecorder()
{
    return std::make_unique<grivo::RouteRecorder>(std::make_unique<ControlRecorderHost>(*this));
}

void ucGrivoPrivate::StartRouteCreation(bool freehand)
{
    recorder->start(freehand ? grivo::RouteRecorder::Kind::Freehand : grivo::RouteRecorder::Kind::Points);
}

void ucGrivoPrivate::CommitNewRoute()
{
    recorder->commit();
}
