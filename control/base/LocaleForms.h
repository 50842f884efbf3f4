// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the user's forms of dates and numbers as one control uses them.

#include <QString>

namespace grivo {

/// The short date pattern and the decimal separator a control read from the user's locale when
/// it was made. Each control keeps its own, so controls made under different locales do not
/// disturb each other.
///
/// \code
/// const grivo::LocaleForms forms = grivo::LocaleForms::current();
/// const grivo::DateTicker dates(forms.shortDatePattern);
/// \endcode
struct LocaleForms {
    /// "dd/mm/yy", "mm/dd/yy" or "yy/mm/dd".
    QString shortDatePattern = QStringLiteral("dd/mm/yy");
    /// "." or ",".
    QString decimalSeparator = QStringLiteral(".");

    /// The forms of the current default locale.
    static LocaleForms current();
    /// The pattern read off the user's short date form of 31 March 1999.
    static QString detectShortDatePattern(const QString &shortDateOf31March1999);
    /// "." when the user's form of 12.34 with the pattern "0.00" holds a point, else ",".
    static QString detectDecimalSeparator(const QString &formatted1234);
};

} // namespace grivo
