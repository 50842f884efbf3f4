// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/WindowSystem.h>

/// Keeping a window above the others.
namespace bas_TopMost {

/// Puts the window above all windows that are not on top themselves, where it is and as large
/// as it is.
void SetTopMost(grivo::WindowSystem::Handle window);

} // namespace bas_TopMost
