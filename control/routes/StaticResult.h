// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

/// \file
/// A query result read into memory.

namespace grivo {

/// A client-side static query result: every row is read into memory when the query runs, so
/// the connection is free again at once and the result can be navigated in any order.
///
/// \code
/// grivo::StaticResult r = db.query(QStringLiteral("SELECT ordinale, X, Y FROM GRIVO WHERE tratto = ?"), {name});
/// for (r.moveFirst(); !r.eof(); r.moveNext())
///     addPoint(r.field(QStringLiteral("X")).toDouble(), r.field(QStringLiteral("Y")).toDouble());
/// \endcode
class GRIVO_EXPORT StaticResult
{
public:
    /// An empty result with no fields.
    StaticResult();
    /// A result of the rows, each holding one value per field name, positioned on the first row.
    StaticResult(QStringList fieldNames, QList<QVariantList> rows);

    int recordCount() const;   ///< The number of rows.
    bool isEmpty() const;      ///< No row.
    /// True past the last row, and always when the result is empty.
    bool eof() const;
    /// True only when the result is empty (there is no movePrevious to step before the first row).
    bool bof() const;
    void moveFirst();   ///< To the first row (past it when the result is empty).
    void moveLast();    ///< To the last row (past it when the result is empty).
    /// Past the last row it stays there.
    void moveNext();
    /// The current row's value of the field, whose name is matched without regard to case;
    /// throws grivo::Error (Database::NoCurrentRecord, Database::ItemNotFound).
    QVariant field(const QString &name) const;
    /// The column names as the statement spells them.
    QStringList fieldNames() const;

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    int m_position = 0;
};

} // namespace grivo
