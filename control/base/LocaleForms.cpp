// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "LocaleForms.h"

#include "basConvert.h"

namespace grivo {

LocaleForms LocaleForms::current()
{
    LocaleForms forms;
    if (const auto march31 = convert::parseDate(QStringLiteral("31/03/1999")))
        forms.shortDatePattern = detectShortDatePattern(convert::shortDateText(*march31));
    forms.decimalSeparator = detectDecimalSeparator(convert::formatNumber(12.34, QStringLiteral("0.00")));
    return forms;
}

QString LocaleForms::detectShortDatePattern(const QString &shortDateOf31March1999)
{
    const QString dayMonth = QStringLiteral("dd/mm/yy");
    QString s = shortDateOf31March1999;
    qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return dayMonth;
    const QString first = s.left(slash).trimmed();
    const int a = first.toInt();
    s = s.mid(slash + 1);
    slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return dayMonth;
    const int b = s.left(slash).trimmed().toInt();
    if (a == 31 && b == 3)
        return dayMonth;
    if (a == 3 && b == 31)
        return QStringLiteral("mm/dd/yy");
    if (QString::number(a).endsWith(QLatin1String("99")) && b == 3)
        return QStringLiteral("yy/mm/dd");
    return dayMonth;
}

QString LocaleForms::detectDecimalSeparator(const QString &formatted1234)
{
    return formatted1234.contains(QLatin1Char('.')) ? QStringLiteral(".") : QStringLiteral(",");
}

} // namespace grivo
