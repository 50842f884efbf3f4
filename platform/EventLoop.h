// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

/// \file
/// Letting the user interface's events run inside long work, and the beep.

/// Small services of the platform.
namespace grivo::platform {

/// Lets the pending user-interface events run once; handlers run nested inside the caller.
/// Goes through the current scheduler, so tests that replace it see these runs too.
GRIVO_EXPORT void letEventsRun();

/// Lets the pending events run unless they already ran during this millisecond. For loops
/// that would otherwise poll the event loop thousands of times a second: nothing a user does
/// is missed, and a fast loop is not slowed down by the polling itself.
GRIVO_EXPORT void letEventsRunSoon();

/// The information beep.
GRIVO_EXPORT void beep();

} // namespace grivo::platform
