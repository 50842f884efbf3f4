// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basAxisLimits.h"

#include "GrivoError.h"
#include "GrivoVariant.h"
#include "basConvert.h"

namespace grivo::axislimits {

namespace {
QString report(const QString &axis, const QString &value, const QString &min, const QString &max)
{
    using convert::CR;
    return axis + QStringLiteral(": ''") + value + QStringLiteral("''") + CR + QStringLiteral("Min") + axis
           + QStringLiteral(": ''") + min + QStringLiteral("''") + CR + QStringLiteral("Max") + axis
           + QStringLiteral(": ''") + max + QStringLiteral("''") + CR + CR;
}
} // namespace

void check(const QVariant &raw, const Axis &axis)
{
    const Variant value = Variant::fromQVariant(raw);
    double number = 0;
    QString minText, maxText;
    if (axis.asDate) {
        const auto serial = value.isNumber() ? std::optional<double>(value.number()) : convert::dateSerialOf(value);
        if (!serial)
            throw Error::typeMismatch();
        number = *serial;
        minText = convert::text(Variant::date(axis.min));
        maxText = convert::text(Variant::date(axis.max));
    } else {
        number = convert::toDouble(value);
        minText = convert::text(Variant::single(axis.min));
        maxText = convert::text(Variant::single(axis.max));
    }
    // On a date axis a day number reads as the date it stands for, like the limits beside it.
    const QString valueText = axis.asDate && value.isNumber() ? convert::text(Variant::date(number)) : convert::text(value);
    const QString details = report(axis.name, valueText, minText, maxText);
    // Written so that a NaN fails the first check instead of passing both.
    if (!(number >= axis.min))
        throw Error(axis.belowError, details + QStringLiteral("Il valore %1 è minore del minimo Min%1 assegnato.").arg(axis.name));
    if (!(number <= axis.max))
        throw Error(axis.aboveError, details + QStringLiteral("Il valore %1 è maggiore del massimo Max%1 assegnato.").arg(axis.name));
}

} // namespace grivo::axislimits
