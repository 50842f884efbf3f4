// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: one hooked host window.

#include "WindowSystem.h"

#include <memory>

namespace grivo::menusys {

/// A control's place in a host window's chain of handlers. A handler the host chains later
/// calls it, so it stays in the chain for as long as that handler does; unhooked there, it
/// only hands every message on.
struct HookLink {
    grivo::WindowSystem::Procedure previous; ///< the handler it replaced: the host's, from before the hook
    bool serving = true;                     ///< false: unhooked, it only hands messages on
};

} // namespace grivo::menusys

/// A host window whose window menu serves a control: who hooked it and where its handler sits.
struct tyControl {
    grivo::WindowSystem::Handle hwnd = 0;        ///< the drawing surface of the control that hooked it
    grivo::WindowSystem::Handle Parent_hwnd = 0; ///< the host window
    /// The control's link in the window's chain (it holds the host's handler from before the
    /// hook); empty when not hooked. Shared with the chain, which may keep it longer.
    std::shared_ptr<grivo::menusys::HookLink> DefWndProc;
};
