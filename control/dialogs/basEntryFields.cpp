// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basEntryFields.h"

#include "basConvert.h"

#include <QLocale>
#include <algorithm>

namespace grivo::fields {

namespace {
constexpr int DateLength = 10;
constexpr QChar Backspace(8);

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSlashPosition(int position)
{
    return position == 2 || position == 5;
}

/// One character selected at position (fewer at the end of the text).
void selectOne(EditState &field, int position)
{
    const int size = int(field.text.size());
    field.start = std::clamp(position, 0, size);
    field.length = std::min(1, size - field.start);
}

bool slashAt(const EditState &field, int position)
{
    return position >= 0 && position < field.text.size() && field.text.at(position) == QLatin1Char('/');
}
} // namespace

QString dateMask()
{
    return QStringLiteral("__/__/____");
}

KeyResult DateFieldKeyPress(EditState &field, QChar character)
{
    if (!isDigit(character))
        return KeyResult::Refused; // Backspace too: the mask keeps its shape

    if (field.length > 2) {
        // A wider selection starts the date again, in the part where the selection began.
        const int part = field.start < 2 ? 0 : field.start < 5 ? 3 : 6;
        field.text = dateMask();
        selectOne(field, part);
    } else if (field.length == 0) {
        if (field.start >= DateLength)
            return KeyResult::Done;
        selectOne(field, isSlashPosition(field.start) ? field.start + 1 : field.start);
    }

    field.start = std::min(field.start, int(field.text.size()));
    field.text.replace(field.start, field.length, character);
    field.start += 1;
    field.length = 0;

    if (field.start >= DateLength)
        return KeyResult::DateCompleted;
    selectOne(field, isSlashPosition(field.start) ? field.start + 1 : field.start);
    return KeyResult::Done;
}

KeyResult DateFieldKeyDown(EditState &field, int key)
{
    if (key == Qt::Key_Left) {
        if (field.start == 0)
            return KeyResult::LeftToField;
        selectOne(field, field.start - 1);
        if (slashAt(field, field.start) && field.start != 0)
            selectOne(field, field.start - 1);
        return KeyResult::Done;
    }
    if (key == Qt::Key_Right) {
        selectOne(field, field.start + 1);
        if (slashAt(field, field.start))
            selectOne(field, field.start + 1);
        return KeyResult::Done;
    }
    return KeyResult::LeftToField;
}

void DateFieldMouseUp(EditState &field)
{
    selectOne(field, field.start);
    if (slashAt(field, field.start))
        selectOne(field, field.start + 1);
}

KeyResult NumberFieldKeyPress(const EditState &field, QChar character, bool minusAllowed, const QString &decimalSeparator)
{
    if (field.text.isEmpty() && !isDigit(character))
        return KeyResult::Refused;
    if (character == Backspace)
        return KeyResult::LeftToField;
    const QChar minus = QLatin1Char('-');
    if (!isDigit(character) && character != decimalSeparator.front() && character != minus)
        return KeyResult::Refused;
    if (character == minus && !minusAllowed)
        return KeyResult::Refused;

    // The character goes in only when the text it would make is still a number (so no second
    // decimal separator, and a minus only in front).
    QString trial = field.text;
    const int start = std::min(field.start, int(trial.size()));
    trial.replace(start, field.length, character);
    return convert::parseNumber(trial) ? KeyResult::LeftToField : KeyResult::Refused;
}

QString SpinNumber(const QString &text, int direction)
{
    const auto value = convert::parseNumber(text);
    if (!value)
        return text;
    return convert::text(Variant::doubleValue(*value + direction));
}

QString SpinDate(const QString &text, int direction)
{
    // Day first in the mask's form, so a step up and a step down give the same date back under
    // en_US too.
    const auto date = fieldDate(text);
    if (!date)
        return text;
    const double serial = convert::roundHalfEven(convert::dateSerial(*date)) + direction;
    if (!convert::isValidDateSerial(serial))
        return text;
    return convert::formatDate(serial, QStringLiteral("dd/mm/yyyy"));
}

std::optional<QDate> fieldDate(const QString &text)
{
    const bool fillsMask = text.size() == DateLength && slashAt({text}, 2) && slashAt({text}, 5);
    return fillsMask ? convert::parseDayMonthYear(text) : convert::parseDate(text);
}

void ConvertFieldPair(QString &min, QString &max)
{
    const auto convertOne = [](QString &text) {
        if (const auto date = fieldDate(text)) {
            text = convert::generalNumber(convert::roundHalfEven(convert::dateSerial(*date)));
            return;
        }
        QString number = text;
        const QString group = QLocale().groupSeparator();
        if (const qsizetype at = number.indexOf(group); !group.isEmpty() && at >= 0)
            number.remove(at, group.size());
        text = convert::generalNumber(convert::leadingNumber(number));
    };
    convertOne(min);
    convertOne(max);
}

double fieldValue(const QString &text, const QString &decimalSeparator)
{
    const auto inUserForm = convert::parseNumber(text);
    if (decimalSeparator == QLatin1String(","))
        return inUserForm.value_or(0.0);
    return inUserForm ? *inUserForm : convert::leadingNumber(text);
}

QString normalisedText(const QString &text, const QString &decimalSeparator)
{
    return convert::formatNumber(fieldValue(text, decimalSeparator), QStringLiteral("0"));
}

QString reformattedText(const QString &text, const QString &decimalSeparator)
{
    const double value = fieldValue(text, decimalSeparator);
    if (convert::text(Variant::doubleValue(value)).contains(decimalSeparator))
        return convert::formatNumber(value, QStringLiteral("0.##"));
    if (value != 0.0)
        return convert::formatNumber(value, QStringLiteral("#,##0"));
    return QStringLiteral("0");
}

} // namespace grivo::fields
