// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/GrivoVariant.h>
#include <grivo/grivo_export.h>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

/// \file
/// The value conversions of the whole library.

/// The value conversions of the whole library, in one place: numeric and date tests of
/// texts by the user's locale, date serials, the number and date patterns used for keys,
/// labels and property values, and the rounding rules.
namespace grivo::convert {

// --- Numbers -------------------------------------------------------------------------------

/// A number, a Boolean, empty, or a text that reads as a number in the user's locale.
GRIVO_EXPORT bool isNumeric(const Variant &value);
/// The value as a 64-bit float: numbers, Booleans, dates (their serial), texts that read as a
/// number or a date; empty is 0. Any other text throws grivo::Error 13.
GRIVO_EXPORT double toDouble(const Variant &value);
/// A text read as a number in the user's locale (surrounding blanks allowed).
GRIVO_EXPORT std::optional<double> parseNumber(const QString &text);

/// The classic Val: the number at the start of the text, "." as decimal point whatever the
/// locale, read up to the first character that cannot continue it; 0 when there is none.
GRIVO_EXPORT double leadingNumber(const QString &text);

/// Up to 15 significant digits, "." as decimal point whatever the locale, no grouping.
GRIVO_EXPORT QString generalNumber(double value);

/// Formats with one of the patterns "0", "0.#", "0.##", "0.00", "#,##0" in the user's
/// locale; halves are rounded away from zero, as the classic Format does.
GRIVO_EXPORT QString formatNumber(double value, const QString &pattern);

/// Truncation towards zero.
GRIVO_EXPORT double fix(double value);
/// Halves to the even neighbour (the rule of integer conversions).
GRIVO_EXPORT double roundHalfEven(double value);
/// Halves away from zero (the rule of number formatting).
GRIVO_EXPORT double roundHalfAway(double value);
/// value rounded halves-to-even into a 16-bit Integer; throws grivo::Error 6 when it does not fit.
GRIVO_EXPORT std::int16_t toInteger(double value);
/// value rounded halves-to-even into a 32-bit Long; throws grivo::Error 6 when it does not fit.
GRIVO_EXPORT std::int32_t toLong(double value);

// --- Dates ---------------------------------------------------------------------------------

/// Days since 30 December 1899; the fraction is the time of day.
GRIVO_EXPORT double dateSerial(const QDate &date);
/// Days since 30 December 1899 with the time of day as fraction; before that day the fraction
/// still counts forward from midnight (-1.25 is 29 December 1899, 6:00).
GRIVO_EXPORT double dateSerial(const QDateTime &dateTime);
/// The date and time of a serial; invalid outside the classic date range (isValidDateSerial).
GRIVO_EXPORT QDateTime dateTimeFromSerial(double serial);
/// The day of a serial, its fraction dropped; invalid outside the classic date range.
GRIVO_EXPORT QDate dateFromSerial(double serial);
/// Within the classic date range, 1 January 100 to 31 December 9999.
GRIVO_EXPORT bool isValidDateSerial(double serial);

/// A date value, or a text that reads as a date in the user's locale.
GRIVO_EXPORT bool isDate(const Variant &value);
/// The serial of a date value or of a date text; nothing when it is neither. A time of day
/// after the date ("01/01/2024 12:00:00", "3/1/24 6:00 PM") is its fraction.
GRIVO_EXPORT std::optional<double> dateSerialOf(const Variant &value);
/// Reads a date text: the locale's short and long forms, and day, month and year numbers
/// separated by "/", "-", "." or blanks in the locale's order (day and month are swapped
/// when only the other order makes a date). Two-digit years 00-29 are 20xx, 30-99 19xx.
/// A time of day after the date is allowed, and dropped.
GRIVO_EXPORT std::optional<QDate> parseDate(const QString &text);
/// Reads "dd/mm/yyyy" (day, month, year whatever the locale).
GRIVO_EXPORT std::optional<QDate> parseDayMonthYear(const QString &text);

/// Formats a day number with a pattern of dd, mm, yy, yyyy in which "/" stands for the
/// user's date separator ("dd/mm/yy", "mm/dd/yy", "yy/mm/dd", "dd/mm/yyyy").
GRIVO_EXPORT QString formatDate(double serial, const QString &pattern);
/// The user's date separator, "/" when the locale has none.
GRIVO_EXPORT QString dateSeparator();
/// The user's short date form of a date (the system's short date format).
GRIVO_EXPORT QString shortDateText(const QDate &date);
/// The user's short date form with the year in four digits, as a desktop set to show the
/// century writes dates; what a user types back reads as the same day.
GRIVO_EXPORT QString shortDateTextFullYear(const QDate &date);

// --- Colours -------------------------------------------------------------------------------

/// A colour value 0x00BBGGRR as a QColor; a value with the top bit set names a system
/// colour (its low byte is the classic index) and takes the matching palette colour.
GRIVO_EXPORT QColor colorFromValue(quint32 value);
/// The 0x00BBGGRR value of a colour (a system colour as the colour it stands for now).
GRIVO_EXPORT quint32 colorValue(const QColor &color);

// --- Texts ---------------------------------------------------------------------------------

/// The carriage return (character 13) that separates the lines of message texts.
inline constexpr QChar CR(13);

/// The classic Trim: leading and trailing blanks go, tabs and other white space stay.
GRIVO_EXPORT QString trimBlanks(const QString &text);

/// The default text form of a value: numbers with the locale's decimal separator (7
/// significant digits for Single, 15 for Double), dates in the short date form (with the time
/// when it is not midnight), Booleans as True/False.
GRIVO_EXPORT QString text(const Variant &value);

} // namespace grivo::convert
