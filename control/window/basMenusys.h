// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the host windows' menus and handlers as the controls share them.

#include "WindowSystem.h"
#include "clsControls.h"

#include <QString>

namespace grivo::menusys {

/// The ids of the control's entries in a host window's menu; any other id is the host's.
constexpr int FirstControlCommand = 1100;
constexpr int LastControlCommand = 1114;
constexpr bool isControlCommand(qintptr id) { return id >= FirstControlCommand && id <= LastControlCommand; }

/// The registry of hooked host windows that all controls share, created on first use.
clsControls &HookedWindows();
/// Releases the registry once its last record is gone.
void ReleaseHookedWindowsWhenEmpty();
/// True while the registry exists.
bool HookedWindowsExist();

/// Appends an entry, enabled and without check mark, with a separator before it when asked.
void AddSystemMenuItem(WindowSystem::Handle window, int id, const QString &caption, bool separatorBefore);
/// Takes the control's entries (and the separators that come with them) out of the window's
/// menu and resets its standard entries; the entries the host appended itself stay, in order.
void ResetSystemMenu(WindowSystem::Handle window);

/// Puts the record's control at the head of its host window's chain of handlers; a link of the
/// record still in the chain serves again where it is, so hooking twice is hooking once.
void HookWindow(tyControl &record);
/// Takes the record's control out of its host window's chain. At the head, its link leaves the
/// chain and the window gets back the handler from before the hook; below a handler the host
/// chained later, the link stays and only hands messages on, so neither that handler nor any
/// below it is lost. The record keeps such a link, for HookWindow to serve again.
void UnhookWindow(tyControl &record);

/// What a serving link does with a message: hands it to the control whose record holds the
/// window and the link, or on to the handler the link replaced when there is none. Never throws.
qintptr SharedWindowProc(const HookLink &link, WindowSystem::Handle window, int message, qintptr param1,
                         qintptr param2);

} // namespace grivo::menusys
