// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "NumberTicker.h"

#include "basConvert.h"

namespace grivo {

QString NumberTicker::label(float value) const
{
    if (value >= 1 || value <= 0)
        return convert::formatNumber(value, QStringLiteral("#,##0"));
    return convert::formatNumber(value, QStringLiteral("0.##"));
}

float NumberTicker::automaticStep(float range) const
{
    return range / 10.0f;
}

} // namespace grivo
