// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Server addresses on the tool's command line: which of them carry a password, and messages
// with every address given shown without it.

#include <grivo/Database.h>

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

/// True when argument is a server address holding a password, in its user part or its query.
inline bool holdsPassword(const QString &argument)
{
    if (!grivo::Database::isServerAddress(argument))
        return false;
    const QUrl url(argument);
    if (!url.isValid()) // read as libpq might: a colon in the part before the last '@'
        return argument.section(QStringLiteral("://"), 1).section(QLatin1Char('@'), 0, -2).contains(QLatin1Char(':'));
    return !url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password"));
}

/// text with each server address of arguments written without its password, wherever a
/// message took one in whole.
inline QString hidePasswords(QString text, const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (holdsPassword(argument)) {
            const QString shown = grivo::Database::withoutPassword(argument);
            text.replace(argument, shown);
            const QString normal = QUrl(argument).toString();
            if (!normal.isEmpty())
                text.replace(normal, shown);
        }
    }
    return text;
}

/// Warns on stderr about each password given on the command line, which every user of the
/// machine can read in the process list.
inline void warnOfCommandLinePasswords(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (holdsPassword(argument))
            std::fprintf(stderr,
                         "grivo-routes: warning: the address %s holds a password, which other users of this machine can "
                         "read in the process list; keep it in ~/.pgpass (or the file PGPASSFILE names), in a service "
                         "file (?service=NAME, PGSERVICE) or in PGPASSWORD instead.\n",
                         qUtf8Printable(grivo::Database::withoutPassword(argument)));
    }
}
