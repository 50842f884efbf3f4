// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DateTicker.h"

#include "basConvert.h"

namespace grivo {

DateTicker::DateTicker(const QString &pattern)
    : m_pattern(pattern)
{
}

bool DateTicker::canLabel(float value) const
{
    return convert::isValidDateSerial(convert::fix(value));
}

bool DateTicker::fitStep(Step &step, double span, float scaleFactor, double pixel) const
{
    if (step.twips < pixel)
        return false;
    const std::int32_t n = convert::toLong(step.twips);
    if (n > 0 && convert::toLong(span) % n > 0) {
        const double k = convert::fix(span / n);
        if (k > 0) {
            step.twips = float(span / k);
            step.value = step.twips / scaleFactor;
        }
    }
    return true;
}

QString DateTicker::label(float value) const
{
    return convert::formatDate(convert::fix(value), m_pattern);
}

float DateTicker::automaticStep(float) const
{
    return 90.0f;
}

} // namespace grivo
