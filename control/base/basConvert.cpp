// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basConvert.h"

#include "GrivoError.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace grivo::convert {

namespace {
const QDate &serialEpoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

constexpr double MsPerDay = 86400000.0;
} // namespace

// --- Numbers -------------------------------------------------------------------------------

std::optional<double> parseNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale().toDouble(trimmed, &ok);
    if (ok && std::isfinite(value))
        return value;
    return std::nullopt;
}

bool isNumeric(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double:
    case Variant::Type::Boolean:
    case Variant::Type::Empty: return true;
    case Variant::Type::Date: return false;
    case Variant::Type::String: return parseNumber(value.string()).has_value();
    }
    return false;
}

double toDouble(const Variant &value)
{
    if (value.isString()) {
        if (const auto number = parseNumber(value.string()))
            return *number;
        if (const auto serial = dateSerialOf(value))
            return *serial;
        throw Error::typeMismatch();
    }
    return value.number();
}

double leadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return 0.0;
    // An exponent too large for a double reads as no number rather than as infinity.
    const double value = match.captured(0).trimmed().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

QString generalNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

double fix(double value)
{
    return std::trunc(value);
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

double roundHalfAway(double value)
{
    return std::round(value);
}

std::int16_t toInteger(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max()))
        throw Error::overflow();
    return static_cast<std::int16_t>(rounded);
}

std::int32_t toLong(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw Error::overflow();
    return static_cast<std::int32_t>(rounded);
}

QString formatNumber(double value, const QString &pattern)
{
    const QLocale locale;
    int decimals = 0;
    bool optionalDecimals = false;
    bool grouping = false;
    if (pattern == QLatin1String("0")) {
    } else if (pattern == QLatin1String("#,##0")) {
        grouping = true;
    } else if (pattern == QLatin1String("0.#") || pattern == QLatin1String("0.##")) {
        decimals = int(pattern.size()) - 2;
        optionalDecimals = true;
    } else if (pattern == QLatin1String("0.0") || pattern == QLatin1String("0.00")) {
        decimals = int(pattern.size()) - 2;
    } else {
        throw Error::invalidArgument();
    }

    const double scale = std::pow(10.0, decimals);
    // The scaled value is rounded from its shortest decimal form, so 0.125 * 100 = 12.5 rounds up.
    // A whole number of at most 15 digits is its own such form (and the usual axis label).
    double scaled = value * scale;
    if (!(std::abs(scaled) < 1e15 && scaled == std::trunc(scaled)))
        scaled = QString::number(scaled, 'g', 15).toDouble();
    double rounded = roundHalfAway(scaled) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"

    QString text;
    if (grouping) {
        text = locale.toString(rounded, 'f', 0);
    } else {
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        text = plain.toString(rounded, 'f', decimals);
    }
    if (optionalDecimals && decimals > 0) {
        const QString point = locale.decimalPoint();
        while (text.endsWith(QLatin1Char('0')) && text.contains(point))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

// --- Dates ---------------------------------------------------------------------------------

double dateSerial(const QDate &date)
{
    return double(serialEpoch().daysTo(date));
}

double dateSerial(const QDateTime &dateTime)
{
    const double days = dateSerial(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the epoch the fraction still counts forward from midnight: -1.25 is 29/12/1899 06:00.
    return days >= 0 ? days + time : days - time;
}

QDateTime dateTimeFromSerial(double serial)
{
    // Outside the date range (NaN and infinities included) there is no date, and no cast of it.
    if (!isValidDateSerial(serial))
        return QDateTime();
    const double days = fix(serial);
    const double fraction = std::abs(serial - days);
    const QDate date = serialEpoch().addDays(static_cast<qint64>(days));
    const int ms = static_cast<int>(std::llround(fraction * MsPerDay));
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(ms, int(MsPerDay) - 1)));
}

QDate dateFromSerial(double serial)
{
    if (!isValidDateSerial(serial))
        return QDate();
    return serialEpoch().addDays(static_cast<qint64>(fix(serial)));
}

bool isValidDateSerial(double serial)
{
    static const double first = dateSerial(QDate(100, 1, 1));
    static const double last = dateSerial(QDate(9999, 12, 31));
    return std::isfinite(serial) && serial >= first && serial < last + 1.0;
}

namespace {
enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

Order localeOrder()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const auto d = format.indexOf(QLatin1Char('d'));
    const auto m = format.indexOf(QLatin1Char('M'));
    const auto y = format.indexOf(QLatin1Char('y'));
    if (y >= 0 && y < d && y < m)
        return Order::YearMonthDay;
    if (m >= 0 && m < d)
        return Order::MonthDayYear;
    return Order::DayMonthYear;
}

int expandYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

std::optional<QDate> dateFromParts(int year, int month, int day)
{
    QDate date(year, month, day);
    if (date.isValid() && year >= 100)
        return date;
    return std::nullopt;
}

// A date text may end in a time of day ("01/01/2024 12:00:00", "3/1/24 6:00 PM"): the date
// part, and the time when there is a valid one.
std::pair<QString, QTime> splitTimeOfDay(const QString &text)
{
    static const QRegularExpression withTime(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch match = withTime.match(text.trimmed());
    if (!match.hasMatch())
        return {text, QTime()};
    int hour = match.captured(2).toInt();
    const QString half = match.captured(5).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {text, QTime()};
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QTime time(hour, match.captured(3).toInt(), match.captured(4).toInt());
    return time.isValid() ? std::pair(match.captured(1), time) : std::pair(text, QTime());
}

std::optional<QDate> parseDateOnly(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    const QLocale locale;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString format = locale.dateFormat(type);
        const QDate date = locale.toDate(trimmed, format);
        if (!date.isValid())
            continue;
        // Qt reads a two-digit year as 19xx; the rule here is 00-29 for 20xx.
        if (format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy")))
            return date.addYears(expandYear(QString::number(date.year() % 100)) - date.year());
        return date;
    }

    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})\\s*[/.\\- ]\\s*(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{1,4})$"));
    const QRegularExpressionMatch match = numeric.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QString a = match.captured(1), b = match.captured(2), c = match.captured(3);
    if (a.size() > 2 && c.size() > 2)
        return std::nullopt;
    if (a.size() > 2) // a four-digit first part is a year whatever the locale
        return dateFromParts(a.toInt(), b.toInt(), c.toInt());

    switch (localeOrder()) {
    case Order::YearMonthDay:
        if (c.size() <= 2)
            return dateFromParts(expandYear(a), b.toInt(), c.toInt());
        [[fallthrough]];
    case Order::DayMonthYear:
        if (auto date = dateFromParts(expandYear(c), b.toInt(), a.toInt()))
            return date;
        return dateFromParts(expandYear(c), a.toInt(), b.toInt());
    case Order::MonthDayYear:
        if (auto date = dateFromParts(expandYear(c), a.toInt(), b.toInt()))
            return date;
        return dateFromParts(expandYear(c), b.toInt(), a.toInt());
    }
    return std::nullopt;
}

} // namespace

std::optional<QDate> parseDate(const QString &text)
{
    return parseDateOnly(splitTimeOfDay(text).first);
}

std::optional<QDate> parseDayMonthYear(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay), month = parts[1].toInt(&okMonth), year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return std::nullopt;
    return dateFromParts(year, month, day);
}

bool isDate(const Variant &value)
{
    return dateSerialOf(value).has_value();
}

std::optional<double> dateSerialOf(const Variant &value)
{
    if (value.isDate())
        return value.number();
    if (value.isString()) {
        const auto [datePart, time] = splitTimeOfDay(value.string());
        if (const auto date = parseDateOnly(datePart))
            return time.isValid() ? dateSerial(QDateTime(*date, time)) : dateSerial(*date);
    }
    return std::nullopt;
}

QString dateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QStringLiteral("/");
}

QString formatDate(double serial, const QString &pattern)
{
    const QDate date = dateFromSerial(serial);
    const QString separator = dateSeparator();
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(QLatin1String("yyyy"))) {
            result += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(QLatin1String("yy"))) {
            result += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(QLatin1String("dd"))) {
            result += QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            result += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            i += 2;
        } else if (rest.front() == QLatin1Char('/')) {
            result += separator;
            ++i;
        } else {
            result += rest.front();
            ++i;
        }
    }
    return result;
}

QString shortDateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString shortDateTextFullYear(const QDate &date)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

// --- Colours -------------------------------------------------------------------------------

quint32 colorValue(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

QColor colorFromValue(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (value & 0xFFu) {
        case 5: return palette.color(QPalette::Base);          // window background
        case 8: return palette.color(QPalette::Text);          // window text
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 18: return palette.color(QPalette::ButtonText);
        case 15:
        default: return palette.color(QPalette::Button);      // button face
        }
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

// --- Texts ---------------------------------------------------------------------------------

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString text(const Variant &value)
{
    const QLocale locale;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    switch (value.type()) {
    case Variant::Type::Empty: return QString();
    case Variant::Type::Integer:
    case Variant::Type::Long: return QString::number(qint64(value.number()));
    case Variant::Type::Single: return plain.toString(value.number(), 'g', 7);
    case Variant::Type::Double: return plain.toString(value.number(), 'g', 15);
    case Variant::Type::Date: {
        const QDateTime when = dateTimeFromSerial(value.number());
        QString shown = shortDateText(when.date());
        if (when.time() != QTime(0, 0))
            shown += QLatin1Char(' ') + locale.toString(when.time(), QStringLiteral("HH:mm:ss"));
        return shown;
    }
    case Variant::Type::String: return value.string();
    case Variant::Type::Boolean: return value.number() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

} // namespace grivo::convert
