#pragma once

#include "grivo_export.h"

#include <functional>

namespace grivo::platform {

/// Lets the pending user-interface events run once; handlers run nested inside the caller.
GRIVO_EXPORT void letEventsRun();

/// Lets the pending events run unless they ran less than a millisecond ago. For loops that
/// would otherwise poll the event loop thousands of times a second: nothing a user does is
/// missed, and a fast loop is not slowed down by the polling itself.
GRIVO_EXPORT void letEventsRunSoon();

/// Milliseconds on a monotonic clock, with sub-millisecond resolution. Only differences
/// mean anything; the value never jumps at midnight or when the wall clock is set.
GRIVO_EXPORT double monotonicMs();

/// Lets events run at least once, then sleeps on the event loop until dueMs (on the
/// monotonic clock) has passed or stop() returns true. Never spins: it wakes on an event or
/// on a precise timer, and sleeps out a last fraction of a millisecond without events.
GRIVO_EXPORT void waitUntil(double dueMs, const std::function<bool()> &stop);

/// The information beep.
GRIVO_EXPORT void beep();

} // namespace grivo::platform
