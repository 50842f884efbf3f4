#pragma once

#include "grivo_export.h"

#include <QString>

namespace grivo {

// Creating and filling route databases: the table GRIVO (ordinale, tratto, ramo, X, Y) with a
// non-unique index on (tratto, ramo, ordinale). Values that do not fit a column (a text in
// ordinale, a ramo beyond 16 bits, a missing value) make the insert fail with
// Database::GenericFailure instead of being stored; tratto compares and sorts without regard
// to case. Failures throw grivo::Error.
//
// \code
// grivo::createRouteDatabase(folder + QStringLiteral("grivo.mdb"));
// int rows = grivo::importRoutesCsv(QStringLiteral("a1.mdb"), QStringLiteral("a1.csv"));
// \endcode

/// What createRouteDatabase does when the file already exists.
enum class ExistingFile { Refuse, Replace };

/// Creates a new, empty route database. With Replace an existing file is swapped for the new one
/// in one step (written beside it, then renamed over it).
GRIVO_EXPORT void createRouteDatabase(const QString &path, ExistingFile existing = ExistingFile::Refuse);

/// Builds a new route database at databasePath from a CSV file with the header
/// "tratto,ramo,ordinale,X,Y" (a field may be quoted with '"'; blank lines are skipped) and
/// returns the number of rows. All rows go in one transaction into a file beside the target,
/// which replaces an existing file only when every row is in: on any failure (whose description
/// names the CSV line) nothing is left behind and an existing file is untouched.
GRIVO_EXPORT int importRoutesCsv(const QString &databasePath, const QString &csvPath);

} // namespace grivo
