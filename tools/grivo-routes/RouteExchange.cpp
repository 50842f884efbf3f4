// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RouteExchange.h"

#include <grivo/Database.h>
#include "Georeference.h"
#include <grivo/GrivoError.h>
#include <grivo/RouteName.h>
#include <grivo/RouteStore.h>
#include <grivo/RouteTable.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace grivo::RouteExchange {

namespace {

const QString ErrorSource = QStringLiteral("grivo routes");
const QString CoordinatesMember = QStringLiteral("grivoCoordinates");
const QString Wgs84 = QStringLiteral("wgs84");
const QString Twips = QStringLiteral("twips");
const QString GpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");

struct Branch
{
    int ramo = 0;
    QList<QPointF> points; // twips
    QList<int> ordinali;   // as stored; empty for branches read from files
};

struct Route
{
    QString tratto;
    QList<Branch> branches;
};

// Routes in order of first appearance, with their branches.
class Routes
{
public:
    Branch &branch(const QString &tratto, int ramo)
    {
        Route &route = this->route(tratto);
        for (Branch &b : route.branches) {
            if (b.ramo == ramo)
                return b;
        }
        route.branches.append(Branch{ramo, {}, {}});
        return route.branches.last();
    }
    Route &route(const QString &tratto)
    {
        auto it = m_index.constFind(tratto);
        if (it == m_index.constEnd()) {
            it = m_index.insert(tratto, int(m_routes.size()));
            m_routes.append(Route{tratto, {}});
        }
        return m_routes[*it];
    }
    QList<Route> &all() { return m_routes; }
    qsizetype pointCount() const
    {
        qsizetype n = 0;
        for (const Route &r : m_routes)
            for (const Branch &b : r.branches)
                n += b.points.size();
        return n;
    }

private:
    QList<Route> m_routes;
    QHash<QString, int> m_index;
};

[[noreturn]] void refuse(const QString &path, const QString &where, const QString &what)
{
    throw Error(Database::GenericFailure, QStringLiteral("%1, %2: %3").arg(path, where, what), ErrorSource);
}

QString lineAt(qsizetype line)
{
    return QStringLiteral("line %1").arg(line);
}

QString featureAt(qsizetype feature)
{
    return QStringLiteral("feature %1").arg(feature);
}

// The name a file gives a route, as every way in takes it.
QString routeName(const QString &path, const QString &where, const QString &given)
{
    const RouteName name(given);
    if (!name.isValid())
        refuse(path, where, name.refusal());
    return name.text();
}

// A stored name that would not come back the same from the file (one a program other than
// ours wrote) stops the export before anything is written.
void checkStoredName(const QString &filePath, const QString &tratto)
{
    const RouteName name(tratto);
    QString why = name.refusal();
    if (why.isEmpty() && name.text() != tratto)
        why = QStringLiteral("Il nome del tracciato %1 ha spazi all'inizio o alla fine, che l'importazione toglierebbe.")
                  .arg(RouteName::quoted(tratto));
    if (!why.isEmpty())
        throw Error(Database::GenericFailure, QStringLiteral("%1: %2 Il file non è stato scritto.").arg(filePath, why), ErrorSource);
}

// A point of a file in twips: converted from longitude/latitude when the file holds them, and
// refused when it is not a number or lies off the picture.
QPointF filePoint(const QString &path, const QString &where, QPointF value, bool lonLat, const Georeference *geo)
{
    if (!std::isfinite(value.x()) || !std::isfinite(value.y()))
        refuse(path, where, QStringLiteral("a coordinate is not a number"));
    QPointF twips = value;
    if (lonLat) {
        if (std::abs(value.x()) > 180 || std::abs(value.y()) > 90)
            refuse(path, where, QStringLiteral("longitude %1, latitude %2 is not a place on the earth").arg(value.x()).arg(value.y()));
        twips = geo->toTwips(value);
    }
    if (geo) {
        // A point on the picture's edge comes back from longitude/latitude a hair off it.
        constexpr double EdgeTwips = 1e-3;
        const QRectF extent = geo->twipsExtent().adjusted(-EdgeTwips, -EdgeTwips, EdgeTwips, EdgeTwips);
        if (!std::isfinite(twips.x()) || twips.x() < extent.left() || twips.x() > extent.right()
            || twips.y() < extent.top() || twips.y() > extent.bottom())
            refuse(path, where, QStringLiteral("the point %1, %2 lies outside the picture").arg(value.x()).arg(value.y()));
    } else if (std::abs(twips.x()) > MaxCoordinateTwips || std::abs(twips.y()) > MaxCoordinateTwips) {
        refuse(path, where, QStringLiteral("the point %1, %2 is beyond %3 twips").arg(value.x()).arg(value.y()).arg(MaxCoordinateTwips));
    }
    return twips;
}

QPointF lonLatOf(const Georeference &geo, QPointF twips, const QString &tratto)
{
    const QPointF lonLat = geo.toLonLat(twips);
    if (!std::isfinite(lonLat.x()) || !std::isfinite(lonLat.y()))
        throw Error(Database::GenericFailure,
                    QStringLiteral("The point %1, %2 of %3 has no longitude and latitude.").arg(twips.x()).arg(twips.y()).arg(tratto),
                    ErrorSource);
    return lonLat;
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---------------------------------------------------------------------------------------------
// Reading

QByteArray readFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.exists())
        throw Error(Database::FileNotFound, QStringLiteral("Cannot find the file '%1'.").arg(path), ErrorSource);
    if (file.size() > maxBytes)
        throw Error(Database::GenericFailure,
                    QStringLiteral("%1 is larger than %2 bytes; it is not read.").arg(path).arg(maxBytes), ErrorSource);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(path, file.errorString()), ErrorSource);
    // In pieces: a buffer of the limit's size up front would cost a gigabyte for every file.
    QByteArray bytes;
    while (bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(std::min<qint64>(qint64(1) << 20, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        throw Error(Database::CannotOpen, QStringLiteral("Cannot read '%1': %2").arg(path, file.errorString()), ErrorSource);
    if (bytes.size() > maxBytes) // grew while we looked, or not a regular file
        throw Error(Database::GenericFailure,
                    QStringLiteral("%1 is larger than %2 bytes; it is not read.").arg(path).arg(maxBytes), ErrorSource);
    return bytes;
}

// Rows of a whole route database, grouped.
Routes readDatabase(Database &db)
{
    Routes routes;
    StaticResult rows = RouteStore(db).allRows();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Branch &branch = routes.branch(rows.field(QStringLiteral("tratto")).toString(), rows.field(QStringLiteral("ramo")).toInt());
        branch.points.append({rows.field(QStringLiteral("X")).toDouble(), rows.field(QStringLiteral("Y")).toDouble()});
        branch.ordinali.append(rows.field(QStringLiteral("ordinale")).toInt());
    }
    return routes;
}

// The CSV reader of the route tool builds a scratch database; its rows are then appended like
// those of any other file, so CSV keeps one reader and its messages.
Routes readCsv(const QString &path, qint64 maxBytes, const Georeference *geo)
{
    if (QFileInfo(path).size() > maxBytes)
        readFile(path, maxBytes); // refuses it
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw Error(Database::CannotOpen, QStringLiteral("Cannot create a temporary folder: %1").arg(scratch.errorString()), ErrorSource);
    const QString scratchDatabase = scratch.filePath(QStringLiteral("import.mdb"));
    importRoutesCsv(scratchDatabase, path);
    Database db;
    db.open(scratchDatabase, Database::Mode::ReadOnly);
    Routes routes = readDatabase(db);
    if (geo) {
        for (const Route &route : routes.all())
            for (const Branch &branch : route.branches)
                for (QPointF point : branch.points)
                    filePoint(path, QStringLiteral("route %1").arg(route.tratto), point, false, geo);
    }
    return routes;
}

Routes readGeoJson(const QString &path, const QByteArray &bytes, const Georeference *geo)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(path, lineAt(bytes.left(error.offset).count('\n') + 1), QStringLiteral("not valid JSON (%1)").arg(error.errorString()));
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("type")).toString() != QStringLiteral("FeatureCollection") || !root.value(QStringLiteral("features")).isArray())
        refuse(path, lineAt(1), QStringLiteral("not a GeoJSON FeatureCollection with features"));

    const QString coordinates = root.value(CoordinatesMember).toString(Wgs84);
    if (coordinates != Wgs84 && coordinates != Twips)
        refuse(path, lineAt(1), QStringLiteral("%1 must be \"wgs84\" or \"twips\"").arg(CoordinatesMember));
    const bool lonLat = coordinates == Wgs84;
    if (lonLat && !geo)
        refuse(path, lineAt(1), QStringLiteral("the file holds longitude and latitude; name the georeferenced picture to convert them"));

    Routes routes;
    const QJsonArray features = root.value(QStringLiteral("features")).toArray();
    for (qsizetype i = 0; i < features.size(); ++i) {
        const QString where = featureAt(i + 1);
        const QJsonObject feature = features.at(i).toObject();
        const QJsonObject properties = feature.value(QStringLiteral("properties")).toObject();
        const QJsonValue tratto = properties.value(QStringLiteral("tratto"));
        if (!tratto.isString())
            refuse(path, where, QStringLiteral("the property tratto must be a text"));
        const QString name = routeName(path, where, tratto.toString());
        const double ramo = properties.value(QStringLiteral("ramo")).toDouble(-1);
        if (ramo < 1 || ramo > std::numeric_limits<qint16>::max() || ramo != std::floor(ramo))
            refuse(path, where, QStringLiteral("the property ramo must be a whole number from 1 to 32767"));

        const QJsonObject geometry = feature.value(QStringLiteral("geometry")).toObject();
        const QString type = geometry.value(QStringLiteral("type")).toString();
        QJsonArray positions;
        if (type == QStringLiteral("LineString"))
            positions = geometry.value(QStringLiteral("coordinates")).toArray();
        else if (type == QStringLiteral("Point"))
            positions = {geometry.value(QStringLiteral("coordinates"))};
        else
            refuse(path, where, QStringLiteral("the geometry must be a LineString or a Point"));
        if (positions.isEmpty())
            refuse(path, where, QStringLiteral("the geometry has no coordinates"));

        Branch &branch = routes.branch(name, int(ramo));
        for (const QJsonValue &position : std::as_const(positions)) {
            const QJsonArray pair = position.toArray();
            if (pair.size() < 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
                refuse(path, where, QStringLiteral("a position must hold two numbers"));
            branch.points.append(filePoint(path, where, {pair.at(0).toDouble(), pair.at(1).toDouble()}, lonLat, geo));
        }
    }
    return routes;
}

Routes readGpx(const QString &path, const QByteArray &bytes, const Georeference *geo)
{
    QXmlStreamReader xml(bytes);
    auto where = [&] { return lineAt(xml.lineNumber()); };
    if (!geo)
        refuse(path, lineAt(1), QStringLiteral("GPX holds longitude and latitude; name the georeferenced picture to convert them"));

    struct Track
    {
        QString name;
        qint64 line = 0;
        QList<QList<QPointF>> segments;
    };
    QList<Track> tracks;
    bool inGpx = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (!inGpx) {
            if (name != QLatin1String("gpx"))
                refuse(path, where(), QStringLiteral("not a GPX file"));
            inGpx = true;
        } else if (name == QLatin1String("trk")) {
            tracks.append(Track{{}, xml.lineNumber(), {}});
        } else if (name == QLatin1String("name") && !tracks.isEmpty() && tracks.last().segments.isEmpty() && tracks.last().name.isEmpty()) {
            tracks.last().name = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("trkseg") && !tracks.isEmpty()) {
            tracks.last().segments.append(QList<QPointF>());
        } else if (name == QLatin1String("trkpt") && !tracks.isEmpty() && !tracks.last().segments.isEmpty()) {
            bool okLat = false, okLon = false;
            const double lat = xml.attributes().value(QLatin1String("lat")).toDouble(&okLat);
            const double lon = xml.attributes().value(QLatin1String("lon")).toDouble(&okLon);
            if (!okLat || !okLon)
                refuse(path, where(), QStringLiteral("a track point needs the numbers lat and lon"));
            tracks.last().segments.last().append(filePoint(path, where(), {lon, lat}, true, geo));
        }
    }
    if (xml.hasError())
        refuse(path, where(), QStringLiteral("not valid XML (%1)").arg(xml.errorString()));
    if (tracks.isEmpty())
        refuse(path, where(), QStringLiteral("the GPX file holds no track"));

    Routes routes;
    for (const Track &track : std::as_const(tracks)) {
        Route &route = routes.route(routeName(path, lineAt(track.line), track.name));
        for (const QList<QPointF> &segment : track.segments) {
            if (segment.isEmpty())
                continue;
            route.branches.append(Branch{int(route.branches.size() + 1), segment, {}});
        }
        if (route.branches.isEmpty())
            refuse(path, lineAt(track.line), QStringLiteral("the track %1 holds no point").arg(route.tratto));
    }
    return routes;
}

// ---------------------------------------------------------------------------------------------
// Writing

QByteArray csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    const bool quote = text != text.trimmed() || std::any_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); });
    if (!quote)
        return text.toUtf8();
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

void writeCsv(QIODevice &out, Routes &routes)
{
    out.write("tratto,ramo,ordinale,X,Y\n");
    for (const Route &route : routes.all()) {
        const QByteArray name = csvField(route.tratto);
        for (const Branch &branch : route.branches) {
            for (qsizetype i = 0; i < branch.points.size(); ++i) {
                out.write(name + ',' + QByteArray::number(branch.ramo) + ',' + QByteArray::number(branch.ordinali.at(i)) + ','
                          + number(branch.points.at(i).x()).toLatin1() + ',' + number(branch.points.at(i).y()).toLatin1() + '\n');
            }
        }
    }
}

void writeGeoJson(QIODevice &out, Routes &routes, const Georeference *geo)
{
    QJsonArray features;
    for (const Route &route : routes.all()) {
        for (const Branch &branch : route.branches) {
            QJsonArray positions;
            for (QPointF point : branch.points) {
                const QPointF p = geo ? lonLatOf(*geo, point, route.tratto) : point;
                positions.append(QJsonArray{p.x(), p.y()});
            }
            QJsonObject geometry;
            // A LineString needs two positions; a branch of one point is a Point.
            if (positions.size() == 1)
                geometry = {{QStringLiteral("type"), QStringLiteral("Point")}, {QStringLiteral("coordinates"), positions.first()}};
            else
                geometry = {{QStringLiteral("type"), QStringLiteral("LineString")}, {QStringLiteral("coordinates"), positions}};
            features.append(QJsonObject{
                {QStringLiteral("type"), QStringLiteral("Feature")},
                {QStringLiteral("properties"), QJsonObject{{QStringLiteral("tratto"), route.tratto}, {QStringLiteral("ramo"), branch.ramo}}},
                {QStringLiteral("geometry"), geometry}});
        }
    }
    const QJsonObject root{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                           {CoordinatesMember, geo ? Wgs84 : Twips},
                           {QStringLiteral("features"), features}};
    out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    out.write("\n");
}

void writeGpx(QIODevice &out, Routes &routes, const Georeference &geo)
{
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(GpxNamespace);
    xml.writeStartElement(GpxNamespace, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("grivo-routes"));
    for (const Route &route : routes.all()) {
        xml.writeStartElement(GpxNamespace, QStringLiteral("trk"));
        xml.writeTextElement(GpxNamespace, QStringLiteral("name"), route.tratto);
        for (const Branch &branch : route.branches) {
            xml.writeStartElement(GpxNamespace, QStringLiteral("trkseg"));
            for (QPointF point : branch.points) {
                const QPointF p = lonLatOf(geo, point, route.tratto);
                xml.writeEmptyElement(GpxNamespace, QStringLiteral("trkpt"));
                xml.writeAttribute(QStringLiteral("lat"), QString::number(p.y(), 'f', 9));
                xml.writeAttribute(QStringLiteral("lon"), QString::number(p.x(), 'f', 9));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
}

// ---------------------------------------------------------------------------------------------
// Appending

// The highest existing ramo of the route and the last ordinale of that branch, where a new
// branch of the route continues.
std::pair<int, qint64> continuation(RouteStore &store, const QString &tratto)
{
    const QVariantList numbers = store.branchNumbers(tratto);
    int highest = 0;
    for (const QVariant &n : numbers)
        highest = std::max(highest, n.toInt());
    if (highest == 0)
        return {0, 0};
    StaticResult last = store.branch(tratto, highest);
    if (last.isEmpty())
        return {highest, 0};
    last.moveLast();
    return {highest, last.field(QStringLiteral("ordinale")).toLongLong()};
}

void append(Database &db, Routes &routes, const QString &path)
{
    RouteStore store(db);
    db.beginTransaction();
    try {
        for (Route &route : routes.all()) {
            std::sort(route.branches.begin(), route.branches.end(), [](const Branch &a, const Branch &b) { return a.ramo < b.ramo; });
            auto [ramo, ordinale] = continuation(store, route.tratto);
            qsizetype points = 0;
            for (const Branch &branch : std::as_const(route.branches))
                points += branch.points.size();
            if (ramo + route.branches.size() > std::numeric_limits<qint16>::max()
                || ordinale + points > std::numeric_limits<qint32>::max())
                refuse(path, QStringLiteral("route %1").arg(route.tratto),
                       QStringLiteral("the route's branches or points would go beyond the numbers the table holds"));
            for (const Branch &branch : std::as_const(route.branches)) {
                ++ramo;
                for (QPointF point : branch.points)
                    store.insertPoint({int(++ordinale), route.tratto, ramo, point.x(), point.y()});
            }
        }
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

Format formatOf(const QString &filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("geojson") || suffix == QLatin1String("json"))
        return Format::GeoJson;
    if (suffix == QLatin1String("gpx"))
        return Format::Gpx;
    throw Error(Database::GenericFailure,
                QStringLiteral("'%1': the file name must end in .csv, .geojson, .json or .gpx").arg(filePath), ErrorSource);
}

int exportRoutes(const QString &databasePath, const QString &filePath, const Georeference *georeference)
{
    const Format format = formatOf(filePath);
    if (format == Format::Gpx && !georeference)
        throw Error(Database::GenericFailure,
                    QStringLiteral("GPX holds longitude and latitude; name a georeferenced picture to convert the twips"), ErrorSource);
    Routes routes;
    {
        Database db;
        db.open(databasePath, Database::Mode::ReadOnly);
        routes = readDatabase(db);
    }
    for (const Route &route : routes.all())
        checkStoredName(filePath, route.tratto);
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(Database::CannotOpen, QStringLiteral("Cannot write '%1': %2").arg(filePath, out.errorString()), ErrorSource);
    switch (format) {
    case Format::Csv:
        writeCsv(out, routes);
        break;
    case Format::GeoJson:
        writeGeoJson(out, routes, georeference);
        break;
    case Format::Gpx:
        writeGpx(out, routes, *georeference);
        break;
    }
    if (!out.commit())
        throw Error(Database::CannotOpen, QStringLiteral("Cannot write '%1': %2").arg(filePath, out.errorString()), ErrorSource);
    return int(routes.pointCount());
}

int importRoutes(const QString &databasePath, const QString &filePath, const Georeference *georeference, qint64 maxFileBytes)
{
    const Format format = formatOf(filePath);
    Database db;
    db.open(databasePath, Database::Mode::ReadWrite); // never creates: the target must exist
    if (!RouteStore(db).hasRouteTable())
        throw Error(Database::GenericFailure, QStringLiteral("'%1' is not a route database.").arg(Database::withoutPassword(databasePath)), ErrorSource);

    Routes routes;
    switch (format) {
    case Format::Csv:
        routes = readCsv(filePath, maxFileBytes, georeference);
        break;
    case Format::GeoJson:
        routes = readGeoJson(filePath, readFile(filePath, maxFileBytes), georeference);
        break;
    case Format::Gpx:
        routes = readGpx(filePath, readFile(filePath, maxFileBytes), georeference);
        break;
    }
    append(db, routes, filePath);
    return int(routes.pointCount());
}

QString listRoutes(const QString &databasePath)
{
    Database db;
    db.open(databasePath, Database::Mode::ReadOnly);
    Routes routes = readDatabase(db);
    QString text;
    for (const Route &route : routes.all()) {
        qsizetype points = 0;
        QString branches;
        for (const Branch &branch : route.branches) {
            points += branch.points.size();
            branches += QStringLiteral("  ramo %1: %2 points\n").arg(branch.ramo).arg(branch.points.size());
        }
        text += QStringLiteral("%1: %2 branches, %3 points\n").arg(route.tratto).arg(route.branches.size()).arg(points) + branches;
    }
    return text;
}

} // namespace grivo::RouteExchange
