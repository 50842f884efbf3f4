// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ServerAddress.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QUrlQuery>

namespace grivo {

bool ServerAddress::isServerAddress(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString ServerAddress::withoutPassword(const QString &location)
{
    if (!isServerAddress(location))
        return location;
    QUrl url(location);
    if (!url.isValid()) // still never show what could be a password
        return location.section(QLatin1Char('@'), -1);
    url.setPassword(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString();
}

ServerAddress::ServerAddress(const QString &address)
    : m_url(address, QUrl::StrictMode)
    , m_shown(withoutPassword(address))
{
}

void ServerAddress::applyTo(QSqlDatabase &db) const
{
    db.setHostName(m_url.host());
    db.setPort(m_url.port());
    db.setDatabaseName(m_url.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(m_url.userName(QUrl::FullyDecoded));
    db.setPassword(m_url.password(QUrl::FullyDecoded));
    QStringList options;
    bool timeout = false;
    const auto items = QUrlQuery(m_url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items) {
        if (key == QLatin1String("host")) // a socket folder: host=/run/postgresql
            db.setHostName(value);
        else if (key == QLatin1String("password"))
            db.setPassword(value);
        else
            options.append(key + QLatin1Char('=') + value);
        timeout = timeout || key == QLatin1String("connect_timeout");
    }
    // A server that does not answer is unavailable after a while, not a hang.
    if (!timeout)
        options.append(QStringLiteral("connect_timeout=5"));
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

} // namespace grivo
