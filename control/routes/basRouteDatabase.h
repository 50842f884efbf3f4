// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: where a control keeps its routes.

#include <QString>

namespace grivo::routedatabase {

/// The route database: fileFor() with the environment variable GRIVO_ROUTE_DATABASE and the
/// user's data folder. A database in the user's data folder is created, empty, when it is missing.
QString file();
/// A server address in setting as it is (Database::isServerAddress); else the file named by
/// setting when it is not empty; else "grivo.mdb" in libraryFolder when it is there (a build
/// tree, or a folder the user can write); else "grivo/grivo.mdb" in userDataFolder, since a
/// system library's folder is no place for a user's routes.
QString fileFor(const QString &setting, const QString &libraryFolder, const QString &userDataFolder);

} // namespace grivo::routedatabase
