// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_TopMost.h"

namespace bas_TopMost {

void SetTopMost(grivo::WindowSystem::Handle window)
{
    grivo::WindowSystem::setTopmost(window, true);
}

} // namespace bas_TopMost
