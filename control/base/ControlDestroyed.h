// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

namespace grivo {

/// Thrown when a handler that ran while events ran destroyed the control; caught where the
/// public member or the menu command that began the work returns, and nothing of the control
/// or its parts is touched on the way there.
struct ControlDestroyed {};

} // namespace grivo
