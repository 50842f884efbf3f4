// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the state every control of the library shares.

#include "grivo_export.h"

#include <QPixmap>
#include <QString>
#include <QVersionNumber>

class GRIVO_EXPORT GrivoLibrary
{
public:
    /// "dd/mm/yy", "mm/dd/yy" or "yy/mm/dd", from the most recently created control.
    static QString ShortDatePattern;
    /// "." or ",", from the most recently created control.
    static QString DecimalSeparator;
    /// Set while the code itself resizes the control or fills dialog fields, so that the
    /// resize and change handlers stay quiet meanwhile.
    static bool BusyGuard;

    /// The pattern read off the user's short date form of 31 March 1999.
    static QString detectShortDatePattern(const QString &shortDateOf31March1999);
    /// "." when the user's form of 12.34 with the pattern "0.00" holds a point, else ",".
    static QString detectDecimalSeparator(const QString &formatted1234);
    /// The library file as it was loaded (absolute), empty when the system does not say.
    static QString libraryFile();
    /// The folder of the library file, ending in a separator.
    static QString libraryFolder();
    /// The route database: routeDatabaseFor() with the environment variable
    /// GRIVO_ROUTE_DATABASE and the user's data folder. A database in the user's data folder
    /// is created, empty, when it is missing.
    static QString routeDatabaseFile();
    /// A server address in setting as it is (Database::isServerAddress); else the file named by
    /// setting when it is not empty; else "grivo.mdb" in libraryFolder when
    /// it is there (a build tree, or a folder the user can write); else "grivo/grivo.mdb" in
    /// userDataFolder, since a system library's folder is no place for a user's routes.
    static QString routeDatabaseFor(const QString &setting, const QString &libraryFolder, const QString &userDataFolder);
    static QString withTrailingSeparator(const QString &folder);
    /// The library's own title for its message boxes.
    static QString title() { return QStringLiteral("Controllo grafico Grivo"); }
    /// The library's emblem (grivo.svg), size pixels square: the control's icon and the
    /// source of the about box's icons.
    static QPixmap emblem(int size);
    /// The library's own version, which its about box shows (the viewer keeps its own).
    static QVersionNumber version();
};
