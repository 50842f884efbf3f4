// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// \file
/// One row of the route table.

namespace grivo {

/// One row of the route table GRIVO, in the table's column order.
struct RoutePoint {
    int ordinale = 0;   ///< order of the point within its route
    QString tratto;     ///< route name
    int ramo = 0;       ///< branch number, from 1
    double x = 0;       ///< twips across the map surface
    double y = 0;       ///< twips down the map surface
};

} // namespace grivo
