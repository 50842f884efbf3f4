// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

namespace grivo {

class Georeference;

// Moving whole route databases in and out of files: CSV (the header tratto,ramo,ordinale,X,Y,
// twips), GeoJSON (a LineString feature per branch with the properties tratto and ramo) and
// GPX (a track per route, a segment per branch). Coordinates are WGS-84 longitude/latitude
// when a georeferenced picture is given, twips otherwise; GeoJSON says which in its member
// "grivoCoordinates" ("wgs84" or "twips"), GPX is always WGS-84. Failures throw grivo::Error.
//
// \code
// grivo::Georeference map(QStringLiteral("italia.jpg"));
// grivo::RouteExchange::exportRoutes(QStringLiteral("a1.mdb"), QStringLiteral("a1.gpx"), &map);
// grivo::RouteExchange::importRoutes(QStringLiteral("grivo.mdb"), QStringLiteral("a1.gpx"), &map);
// \endcode
namespace RouteExchange {

enum class Format { Csv, GeoJson, Gpx };

/// The format named by the file's extension (.csv, .geojson or .json, .gpx); throws otherwise.
Format formatOf(const QString &filePath);

/// Files larger than this are refused before they are read.
inline constexpr qint64 DefaultMaxFileBytes = qint64(1) << 30;

/// Writes every route of the database to filePath (replaced in one step when all is written)
/// and returns the number of points. GPX needs a georeference.
int exportRoutes(const QString &databasePath, const QString &filePath, const Georeference *georeference);

/// Appends the routes of filePath to an existing route database in one transaction and returns
/// the number of points. Each imported route goes after the existing branches of its name: its
/// branches are numbered on from the highest existing ramo and its points on from the route's
/// highest ordinale, in file order. The whole file is checked before anything is written; a
/// bad one is refused with its line or feature number and the database is left as it was.
/// With a georeference, points outside its picture are refused.
int importRoutes(const QString &databasePath, const QString &filePath, const Georeference *georeference,
                 qint64 maxFileBytes = DefaultMaxFileBytes);

/// One line per route ("A1: 3 branches, 212 points") followed by one per branch
/// ("  ramo 1: 180 points"), routes in text order.
QString listRoutes(const QString &databasePath);

} // namespace RouteExchange

} // namespace grivo
