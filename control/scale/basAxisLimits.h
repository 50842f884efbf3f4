// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: whether a point's values lie on the axes of the coordinate system.

#include <QString>
#include <QVariant>

namespace grivo::axislimits {

/// One axis as a point is checked against it.
struct Axis {
    QString name;          ///< "X" or "Y"
    bool asDate = false;   ///< the axis holds dates: a value must be a date or a day number
    float min = 0, max = 100;
    int belowError = 0, aboveError = 0;
};

/// Throws grivo::Error 13 when value is neither a number nor (on a date axis) a date, and the
/// axis's below or above error, with the report of the value and both limits, when it lies
/// outside min ... max. NaN is below the minimum.
void check(const QVariant &value, const Axis &axis);

} // namespace grivo::axislimits
