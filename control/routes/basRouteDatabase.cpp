// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basRouteDatabase.h"

#include "Database.h"
#include "GrivoError.h"
#include "GrivoLibrary_p.h"
#include "RouteTable.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace grivo::routedatabase {

QString fileFor(const QString &setting, const QString &libraryFolder, const QString &userDataFolder)
{
    if (Database::isServerAddress(setting))
        return setting; // a team's server, reached as it is named
    if (!setting.isEmpty())
        return QFileInfo(setting).absoluteFilePath();
    const QString beside = GrivoLibrary::withTrailingSeparator(libraryFolder) + QStringLiteral("grivo.mdb");
    if (QFileInfo::exists(beside) || userDataFolder.isEmpty())
        return beside;
    return GrivoLibrary::withTrailingSeparator(userDataFolder) + QStringLiteral("grivo/grivo.mdb");
}

QString file()
{
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString setting = qEnvironmentVariable("GRIVO_ROUTE_DATABASE");
    const QString file = fileFor(setting, GrivoLibrary::libraryFolder(), userData);
    if (setting.isEmpty() && !QFileInfo::exists(file) && file.startsWith(GrivoLibrary::withTrailingSeparator(userData))) {
        try {
            QDir().mkpath(QFileInfo(file).absolutePath());
            createRouteDatabase(file);
        } catch (const Error &) {
            // intended: opening it then fails with the database's own message
        }
    }
    return file;
}

} // namespace grivo::routedatabase
