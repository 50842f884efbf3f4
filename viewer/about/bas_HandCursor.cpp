// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_HandCursor.h"

namespace bas_HandCursor {

QCursor HandCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

} // namespace bas_HandCursor
