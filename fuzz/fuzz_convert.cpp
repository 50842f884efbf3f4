// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The value conversions: texts to numbers and dates in the C and Italian locales, date serials
// both ways, the number and date patterns, the integer conversions and the Variant tags.
#include "FuzzInput.h"

#include <grivo/GrivoError.h>
#include <grivo/GrivoVariant.h>
#include <grivo/basConvert.h>

#include <QLocale>

namespace convert = grivo::convert;

namespace {

const QString numberPatterns[] = {QStringLiteral("0"), QStringLiteral("0.#"), QStringLiteral("0.##"),
                                  QStringLiteral("0.00"), QStringLiteral("#,##0")};
const QString datePatterns[] = {QStringLiteral("dd/mm/yy"), QStringLiteral("mm/dd/yy"),
                                QStringLiteral("yy/mm/dd"), QStringLiteral("dd/mm/yyyy")};

// Runs one call; a numbered error is a documented answer, not a finding.
template<typename F>
void guarded(F &&call)
{
    try {
        call();
    } catch (const grivo::Error &) {
    }
}

grivo::Variant variantOf(FuzzInput &in)
{
    switch (in.byte() % 8) {
    case 0: return grivo::Variant();
    case 1: return grivo::Variant::integer(in.raw<int16_t>());
    case 2: return grivo::Variant::longValue(in.raw<int32_t>());
    case 3: return grivo::Variant::single(float(in.number()));
    case 4: return grivo::Variant::doubleValue(in.number());
    case 5: return grivo::Variant::date(in.number());
    case 6: return grivo::Variant::boolean(in.byte() % 2);
    default: return grivo::Variant::string(in.numberishText());
    }
}

void convertNumber(double value, FuzzInput &in)
{
    convert::generalNumber(value);
    convert::formatNumber(value, numberPatterns[in.byte() % std::size(numberPatterns)]);
    convert::fix(value);
    convert::roundHalfEven(value);
    convert::roundHalfAway(value);
    guarded([&] { convert::toInteger(value); });
    guarded([&] { convert::toLong(value); });
    convert::isValidDateSerial(value);
    convert::dateTimeFromSerial(value);
    convert::dateFromSerial(value);
    convert::formatDate(value, datePatterns[in.byte() % std::size(datePatterns)]);
}

void convertText(const QString &text)
{
    if (const auto n = convert::parseNumber(text))
        convert::generalNumber(*n);
    if (const auto date = convert::parseDate(text)) {
        convert::dateSerial(*date);
        convert::shortDateText(*date);
    }
    if (const auto date = convert::parseDayMonthYear(text))
        convert::dateSerial(date->startOfDay());
    convert::trimBlanks(text);
}

void convertVariant(const grivo::Variant &value)
{
    value.number();
    value.string();
    convert::isNumeric(value);
    convert::isDate(value);
    convert::dateSerialOf(value);
    convert::text(value);
    guarded([&] { convert::toDouble(value); });
    // A round trip through Qt keeps the tag and the value.
    const grivo::Variant back = grivo::Variant::fromQVariant(value.toQVariant());
    if (back.type() != value.type())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    QLocale::setDefault(in.byte() % 2 ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c());
    while (!in.atEnd()) {
        switch (in.byte() % 4) {
        case 0: convertNumber(in.number(), in); break;
        case 1: convertText(in.numberishText()); break;
        case 2: convertVariant(variantOf(in)); break;
        default: convertVariant(grivo::Variant::fromQVariant(in.variant())); break;
        }
    }
    return 0;
}
