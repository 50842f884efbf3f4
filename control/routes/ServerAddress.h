// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: a PostgreSQL server named by a connection URI.

#include <QString>
#include <QUrl>

class QSqlDatabase;

namespace grivo {

/// A connection URI (postgresql://user:password@host:port/database?option=value) taken apart
/// for Qt's PostgreSQL driver. What the URI leaves out (user, password, port) libpq takes from
/// its own sources: PGUSER, PGPASSWORD, ~/.pgpass (PGPASSFILE), a service file (?service=NAME or
/// PGSERVICE, with PGSERVICEFILE) ...; no password is passed unless the URI has one, so that
/// libpq looks for it.
///
/// \code
/// const grivo::ServerAddress address(uri);
/// if (address.isValid()) address.applyTo(db);   // then db.open()
/// report(address.shown());                       // never the password
/// \endcode
class ServerAddress
{
public:
    /// True for a postgresql:// or postgres:// URI.
    static bool isServerAddress(const QString &location);
    /// The location as it may be shown: a URI without its password; anything else as it is.
    static QString withoutPassword(const QString &location);

    explicit ServerAddress(const QString &address);

    bool isValid() const { return m_url.isValid(); }
    /// The address without its password.
    QString shown() const { return m_shown; }
    /// Host (or socket folder), port, database, user, password and the other options; a
    /// server that does not answer is given up after 5 s unless the URI says otherwise.
    void applyTo(QSqlDatabase &db) const;

private:
    QUrl m_url;
    QString m_shown;
};

} // namespace grivo
