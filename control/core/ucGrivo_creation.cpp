// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Creating routes with the mouse: the control's side of the route recorder.

#include "RouteRecorder.h"
#include "ucGrivo_p.h"

void ucGrivoPrivate::StartRouteCreation(bool freehand)
{
    recorder->start(freehand ? grivo::RouteRecorder::Kind::Freehand : grivo::RouteRecorder::Kind::Points);
}

void ucGrivoPrivate::CommitNewRoute()
{
    recorder->commit();
}
