// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>

/// \file
/// The one rule for the name of a route (tratto).

namespace grivo {

/**
 * A route name as the designer typed it or a file brought it, with the rule every way in
 * applies: leading and trailing blanks go (as QString::trimmed takes them), and a name that
 * is empty then, or that still holds a line break, a tab, another control character or a
 * character that is no text (a lone surrogate, a noncharacter), is refused. An accepted name
 * goes out to CSV, GeoJSON and GPX and comes back the same.
 *
 * \code
 * const grivo::RouteName name(typed);
 * if (!name.isValid())
 *     return tell(name.refusal());   // Il nome del tracciato «A1\nB» contiene un a capo ...
 * store.insertPoint({1, name.text(), 1, x, y});
 * \endcode
 */
class GRIVO_EXPORT RouteName
{
public:
    /// Applies the rule to a name as it was typed or read.
    explicit RouteName(const QString &given);

    /// The name without leading and trailing blanks.
    QString text() const { return m_text; }
    /// Nothing is left once the blanks are gone.
    bool isEmpty() const { return m_text.isEmpty(); }
    /// The name is accepted: text() is what is stored.
    bool isValid() const { return m_refusal.isEmpty(); }
    /// Why the name is refused, in Italian, with the name as given in quoted() form; empty
    /// when it is accepted.
    QString refusal() const { return m_refusal; }

    /// The text between « and », with a backslash doubled and every character a name may not
    /// hold written as an escape (`\n`, `\r`, `\t`, `\u001B`), so that a message shows
    /// what the name really holds.
    static QString quoted(const QString &text);

private:
    QString m_text;
    QString m_refusal;
};

} // namespace grivo
