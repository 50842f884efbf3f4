// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AxisTicker.h"

#include "basConvert.h"

namespace grivo {

AxisTicker::~AxisTicker() = default;

AxisTicker::Step AxisTicker::step(int unit, float range, float scaleFactor, double pixel) const
{
    Step step;
    if (unit == 0) {
        step.value = automaticStep(range);
        step.twips = step.value * scaleFactor;
        step.chosenUnit = convert::toLong(step.value);
    } else {
        step.value = float(unit);
        step.twips = step.value * scaleFactor;
        if (step.twips < pixel) {
            step.twips = float(pixel);
            step.value = step.twips / scaleFactor;
        }
    }
    return step;
}

bool AxisTicker::canLabel(float) const
{
    return true;
}

bool AxisTicker::fitStep(Step &, double, float, double) const
{
    return true;
}

} // namespace grivo
