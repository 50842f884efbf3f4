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

/// The handler placed on every hooked host window: hands each message to the control whose
/// record holds the window, or to the default handling when there is none. Never throws.
qintptr SharedWindowProc(WindowSystem::Handle window, int message, qintptr param1, qintptr param2);

} // namespace grivo::menusys
