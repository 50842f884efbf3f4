// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library.

#include "AxisTicker.h"

namespace grivo {

/// Ticks of a numeric axis: an automatic step of a tenth of the range, labels with
/// thousands grouped ("#,##0") and, strictly between 0 and 1, up to two decimals ("0.##"),
/// in the user's locale.
class NumberTicker : public AxisTicker
{
public:
    QString label(float value) const override;

protected:
    float automaticStep(float range) const override;
};

} // namespace grivo
