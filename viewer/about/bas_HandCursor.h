// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QCursor>

/// The pointer links show under the mouse.
namespace bas_HandCursor {

QCursor HandCursor();

} // namespace bas_HandCursor
