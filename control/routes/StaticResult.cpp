// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "StaticResult.h"

#include "Database.h"
#include "GrivoError.h"

namespace grivo {

namespace {
const QString ErrorSource = QStringLiteral("SQLite");
} // namespace

StaticResult::StaticResult() = default;

StaticResult::StaticResult(QStringList fieldNames, QList<QVariantList> rows)
    : m_fieldNames(std::move(fieldNames))
    , m_rows(std::move(rows))
{
}

int StaticResult::recordCount() const
{
    return int(m_rows.size());
}

bool StaticResult::isEmpty() const
{
    return m_rows.isEmpty();
}

bool StaticResult::eof() const
{
    return m_position >= m_rows.size();
}

bool StaticResult::bof() const
{
    return m_rows.isEmpty();
}

void StaticResult::moveFirst()
{
    m_position = 0;
}

void StaticResult::moveLast()
{
    m_position = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
}

void StaticResult::moveNext()
{
    if (m_position < m_rows.size())
        ++m_position;
}

QVariant StaticResult::field(const QString &name) const
{
    qsizetype index = 0;
    while (index < m_fieldNames.size() && m_fieldNames.at(index).compare(name, Qt::CaseInsensitive) != 0)
        ++index;
    if (index >= m_fieldNames.size())
        throw Error(Database::ItemNotFound,
                    QStringLiteral("Item cannot be found in the collection corresponding to the requested name: %1").arg(name),
                    ErrorSource);
    if (eof())
        throw Error(Database::NoCurrentRecord,
                    QStringLiteral("Either BOF or EOF is True, or there is no current record."), ErrorSource);
    return m_rows.at(m_position).at(index);
}

QStringList StaticResult::fieldNames() const
{
    return m_fieldNames;
}

} // namespace grivo
