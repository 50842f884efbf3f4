// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// An error number as the tool prints it: engine failures are HRESULT-like negative numbers,
/// readable only in hex; the others stay decimal.
inline QString errorNumberText(int number)
{
    return number < 0 ? QStringLiteral("0x%1").arg(uint(number), 8, 16, QLatin1Char('0')) : QString::number(number);
}
