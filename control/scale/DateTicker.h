// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include "AxisTicker.h"

namespace grivo {

/// Ticks of a date axis, whose values are day numbers: an automatic step of 90 days,
/// stretched so that whole steps span the plot; labels are the whole days in a short date
/// pattern ("dd/mm/yy", "mm/dd/yy" or "yy/mm/dd", "/" standing for the user's separator).
/// Days outside the calendar (years 100 to 9999) cannot be labelled.
class DateTicker : public AxisTicker
{
public:
    explicit DateTicker(const QString &pattern);

    bool canLabel(float value) const override;
    /// Stretches the step so that a whole number of steps spans the plot; false when the
    /// step is below one pixel. Throws grivo::Error 6 when the step does not fit a 32-bit integer.
    bool fitStep(Step &step, double span, float scaleFactor, double pixel) const override;
    QString label(float value) const override;

protected:
    float automaticStep(float range) const override;

private:
    QString m_pattern;
};

} // namespace grivo
