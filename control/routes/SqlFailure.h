// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the route database's failures as the library's numbered errors.

#include <QString>

class QSqlError;

namespace grivo::sqlfailure {

/// The source the errors name: the file engine or the server.
inline const QString FileSource = QStringLiteral("SQLite");
inline const QString ServerSource = QStringLiteral("PostgreSQL");

/// The Database error number of a driver's error (of the server when server is set).
int numberFor(const QSqlError &error, bool server = false);
/// The engine's own text of the error, else the driver's.
QString descriptionOf(const QSqlError &error);
/// Throws grivo::Error for the driver's error: the failures a user can act on in the user's
/// words, naming the file path (when given); the others with the engine's text.
[[noreturn]] void throwFor(const QSqlError &error, const QString &path = QString(), bool server = false);

} // namespace grivo::sqlfailure
