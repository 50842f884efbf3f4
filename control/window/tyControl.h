// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: one hooked host window.

#include "WindowSystem.h"

/// A host window whose window menu serves a control: who hooked it and what it handled its
/// messages with before.
struct tyControl {
    grivo::WindowSystem::Handle hwnd = 0;        ///< the drawing surface of the control that hooked it
    grivo::WindowSystem::Handle Parent_hwnd = 0; ///< the host window
    grivo::WindowSystem::Procedure DefWndProc;   ///< the host's handler from before the hook; empty when not hooked
};
