// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteName.h"


namespace grivo {

namespace {

// The character at i, moving i past it; a lone surrogate comes as itself, to be refused and shown.
char32_t nextOf(QStringView text, qsizetype &i)
{
    const QChar c = text.at(i++);
    if (c.isHighSurrogate() && i < text.size() && text.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i++));
    return c.unicode();
}

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0b || c == 0x0c || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that one of the route files cannot carry as they are: CSV rows end at a line
// break, XML has no place for most control characters, lone surrogates or noncharacters.
bool isRefused(char32_t c)
{
    return isLineBreak(c) || QChar::category(c) == QChar::Other_Control || QChar::isSurrogate(c) || QChar::isNonCharacter(c);
}

QString escape(char32_t c)
{
    if (c == u'\n')
        return QStringLiteral("\\n");
    if (c == u'\r')
        return QStringLiteral("\\r");
    if (c == u'\t')
        return QStringLiteral("\\t");
    const bool wide = c > 0xffff;
    return (wide ? QStringLiteral("\\U") : QStringLiteral("\\u")) + QString::number(uint(c), 16).rightJustified(wide ? 8 : 4, u'0').toUpper();
}

QString kindOf(char32_t c)
{
    if (isLineBreak(c))
        return QStringLiteral("un a capo (%1)").arg(escape(c));
    if (c == u'\t')
        return QStringLiteral("una tabulazione (\\t)");
    if (QChar::category(c) == QChar::Other_Control)
        return QStringLiteral("un carattere di controllo (%1)").arg(escape(c));
    return QStringLiteral("un carattere che non è testo (%1)").arg(escape(c));
}

} // namespace

RouteName::RouteName(const QString &given)
    : m_text(given.trimmed())
{
    if (m_text.isEmpty()) {
        m_refusal = given.isEmpty() ? QStringLiteral("Il nome del tracciato è vuoto.")
                                    : QStringLiteral("Il nome del tracciato %1 contiene solo spazi.").arg(quoted(given));
        return;
    }
    for (qsizetype i = 0; i < m_text.size();) {
        const char32_t c = nextOf(m_text, i);
        if (isRefused(c)) {
            m_refusal = QStringLiteral("Il nome del tracciato %1 contiene %2: un nome è una sola riga di testo, "
                                       "senza tabulazioni né altri caratteri di controllo.")
                            .arg(quoted(given), kindOf(c));
            return;
        }
    }
}

QString RouteName::quoted(const QString &text)
{
    QString out = QStringLiteral("«");
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        const char32_t c = nextOf(text, i);
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (isRefused(c))
            out += escape(c);
        else
            out += QStringView(text).sliced(at, i - at);
    }
    return out + QStringLiteral("»");
}

} // namespace grivo
