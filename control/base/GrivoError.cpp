// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoError.h"

namespace grivo {

Error::Error(int number, const QString &description, const QString &source)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
    , m_source(source)
{
}

Error Error::invalidArgument()
{
    return Error(5, QStringLiteral("Chiamata di routine o argomento non validi"));
}

Error Error::overflow()
{
    return Error(6, QStringLiteral("Overflow"));
}

Error Error::outOfRange()
{
    return Error(9, QStringLiteral("Indice non incluso nell'intervallo"));
}

Error Error::typeMismatch()
{
    return Error(13, QStringLiteral("Tipo non corrispondente"));
}

Error Error::objectNotSet()
{
    return Error(91, QStringLiteral("Variabile oggetto o variabile del blocco With non impostata"));
}

Error Error::duplicateKey()
{
    return Error(457, QStringLiteral("Questa chiave è già associata ad un elemento dell'insieme"));
}

Error Error::notAvailable(const QString &member)
{
    return Error(445, QStringLiteral("'%1' non è ancora disponibile in questa versione del controllo").arg(member));
}

} // namespace grivo
