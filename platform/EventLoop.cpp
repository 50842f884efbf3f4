// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "EventLoop.h"

#include "Scheduler.h"

#include <QApplication>

namespace grivo::platform {

void letEventsRun()
{
    Scheduler::current().letEventsRun();
}

void letEventsRunSoon()
{
    Scheduler::current().letEventsRunSoon();
}

void beep()
{
    QApplication::beep();
}

} // namespace grivo::platform
