// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the rules of the scale dialog's value fields, apart from any widget.

#include <QDate>
#include <QString>
#include <optional>

/// The rules of the six value fields of the scale settings dialog (minimum, maximum and unit
/// of each axis), as routines on a field's text and selection, so that EntryField only
/// carries them out and each rule can be checked without a widget.
///
/// \code
/// grivo::fields::EditState field{grivo::fields::dateMask(), 0, 1};
/// grivo::fields::DateFieldKeyPress(field, QLatin1Char('3')); // "3_/__/____", position 1 selected
/// \endcode
namespace grivo::fields {

/// A field's text and selection. start is the caret when nothing is selected; positions count
/// from 0.
struct EditState {
    QString text;
    int start = 0;
    int length = 0;

    friend bool operator==(const EditState &, const EditState &) = default;
};

/// What a key or typed character came to.
enum class KeyResult {
    LeftToField,   ///< the field handles it as usual
    Done,          ///< the rule handled it (or dropped it without a sound)
    Refused,       ///< dropped with the warning beep
    DateCompleted, ///< the last digit of the date went in: the focus moves to the next field
};

/// The empty date, day, month and year: "__/__/____".
QString dateMask();

/// A character typed into a date field; the field never inserts it itself. Digits only; they
/// overwrite the mask one position at a time and skip the two "/".
KeyResult DateFieldKeyPress(EditState &field, QChar character);
/// Left and right arrows in a date field (a Qt::Key): they move a one-character selection
/// and skip the "/". Other keys, and Left at position 0, are left to the field.
KeyResult DateFieldKeyDown(EditState &field, int key);
/// A mouse release in a date field: one character selected at the caret, never a "/".
void DateFieldMouseUp(EditState &field);

/// A character typed into a number field (Backspace is character 8): LeftToField when the
/// field may insert it, Refused when the text would no longer be a number. The unit fields
/// take no minus sign. decimalSeparator is the edited control's ("." or ","), here and below.
KeyResult NumberFieldKeyPress(const EditState &field, QChar character, bool minusAllowed,
                              const QString &decimalSeparator);

/// The text stepped by one (direction +1 or -1) as a number in the user's form; a text that
/// is no number stays as it is.
QString SpinNumber(const QString &text, int direction);
/// The date of the text stepped by one day, written "dd/mm/yyyy" (with the user's date
/// separator). A text in the mask's form is read day first, any other in the user's form; a
/// text that is no date stays as it is.
QString SpinDate(const QString &text, int direction);

/// The date a bound field holds: a text that fills the mask is read day first, as the mask
/// and the dialog write it, whatever the locale's order; any other text in the user's form.
std::optional<QDate> fieldDate(const QString &text);
/// What the two bound fields of an axis hold when its date box changes, each as text: the day
/// number of a date (whole, halves to even), else the number read from the start once the
/// first grouping separator is taken out ("1.234,5" gives "1234" under it_IT).
void ConvertFieldPair(QString &min, QString &max);

/// The number a field holds. With "," as the decimal separator the text is read in
/// the user's form; with "." it is read from its start (the classic Val), except that a whole
/// text in the user's form, grouping included, reads as that number, so "1,250" written by
/// reformattedText() reads back as 1250.
double fieldValue(const QString &text, const QString &decimalSeparator);
/// On receiving the focus: the value as a whole number without grouping ("0" when empty).
QString normalisedText(const QString &text, const QString &decimalSeparator);
/// On losing the focus: the value with up to two decimals when it has a fraction, grouped
/// when it is a whole number other than 0, "0" for 0 and for an empty text.
QString reformattedText(const QString &text, const QString &decimalSeparator);

} // namespace grivo::fields
