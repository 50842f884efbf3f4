// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>

/**
 * \file
 * Creating and filling route databases: the table GRIVO (ordinale, tratto, ramo, X, Y) with a
 * non-unique index on (tratto, ramo, ordinale). Values that do not fit a column (a text in
 * ordinale, a ramo beyond 16 bits, a missing value) make the insert fail with
 * Database::GenericFailure instead of being stored; tratto compares and sorts without regard
 * to case. Failures throw grivo::Error.
 *
 * \code
 * grivo::createRouteDatabase(folder + QStringLiteral("grivo.mdb"));
 * int rows = grivo::importRoutesCsv(QStringLiteral("a1.mdb"), QStringLiteral("a1.csv"));
 * \endcode
 */

namespace grivo {

/// What createRouteDatabase and importRoutesCsv do when the file already exists. Replace
/// replaces only a route database (a file with the table GRIVO); any other file is refused.
enum class ExistingFile {
    Refuse,     ///< An existing file is refused.
    Replace     ///< An existing route database is replaced.
};

/// The largest coordinate a route row may hold, in twips (a picture of about 666,000 pixels a
/// side at 15 twips a pixel): the importer refuses rows beyond it.
inline constexpr double MaxCoordinateTwips = 1e7;

/// Creates a new, empty route database. With Replace an existing route database is swapped for
/// the new one in one step (written in a private hidden folder beside it, then renamed over it),
/// keeping the replaced file's permissions and group. At a
/// server address (Database::isServerAddress) it creates the table and its index in the
/// server's database, which must exist; Replace drops a route table that is there.
GRIVO_EXPORT void createRouteDatabase(const QString &path, ExistingFile existing = ExistingFile::Refuse);

/// Builds a new route database at databasePath from a UTF-8 CSV file with the header
/// "tratto,ramo,ordinale,X,Y" (a field may be quoted with '"'; blank lines are skipped) and
/// returns the number of rows. All rows go in one transaction into a temporary beside the target,
/// which replaces an existing route database (with Replace) only when every row is in: on any
/// failure (whose description names the CSV line: invalid UTF-8, a name RouteName refuses, a
/// coordinate beyond MaxCoordinateTwips, ...) nothing is left behind and an existing file is untouched. The
/// CSV file itself is never a target, nor is a server address. The temporary is built in a folder
/// ".grivo-routes-XXXXXX" that mkdtemp makes beside the target; the next build in that folder
/// removes such folders of killed builds, but only when they are its user's own, mode 0700 and
/// not locked by a running build, and only the files a build makes: anything else stays.
GRIVO_EXPORT int importRoutesCsv(const QString &databasePath, const QString &csvPath,
                                 ExistingFile existing = ExistingFile::Refuse);

/// Copies every route row from one route database to another, a file or a server address
/// alike (a team moving its file to a server, or keeping a copy of the server in a file), and
/// returns the number of rows. The copy is whole or nothing: a file target is built as
/// importRoutesCsv builds one; on a server the table is made when missing and filled in one
/// transaction. A target that already holds routes is refused, or with Replace emptied first.
GRIVO_EXPORT int copyRoutes(const QString &from, const QString &to, ExistingFile existing = ExistingFile::Refuse);

} // namespace grivo
