// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "AboutText.h"

#include <QVersionNumber>

namespace grivo::about {

namespace {
constexpr QChar CR(13);
} // namespace

short CountCarriageReturns(const QString &text)
{
    return short(text.count(CR));
}

TextLayout layoutFor(const QString &comment)
{
    if (comment.trimmed().isEmpty() || comment.startsWith(CR))
        return {QString(CR), QString(CR), QString(CR)};
    const short n = CountCarriageReturns(comment);
    return {QString(), n <= 1 ? comment + CR + CR : comment + CR, n == 0 ? QString(CR) : QString()};
}

QString versionText(const QVersionNumber &version)
{
    QString text = QString::number(version.majorVersion()) + u'.' + QString::number(version.minorVersion());
    if (version.minorVersion() != 0 || version.microVersion() != 0)
        text += u'.' + QString::number(version.microVersion());
    return text;
}

QString displayText(const QString &text)
{
    return QString(text).replace(QChar(13), u'\n');
}

} // namespace grivo::about
