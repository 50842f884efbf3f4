// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the state every control of the library shares.

#include <QPixmap>
#include <QString>
#include <QVersionNumber>

class GrivoLibrary
{
public:
    /// Set while the code itself resizes the control or fills dialog fields, so that the
    /// resize and change handlers stay quiet meanwhile.
    static bool BusyGuard;
    /// Sets BusyGuard for its lifetime.
    class BusyScope
    {
    public:
        BusyScope() { BusyGuard = true; }
        ~BusyScope() { BusyGuard = false; }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;
    };

    /// The library file as it was loaded (absolute), empty when the system does not say.
    static QString libraryFile();
    /// The folder of the library file, ending in a separator.
    static QString libraryFolder();
    static QString withTrailingSeparator(const QString &folder);
    /// The library's own title for its message boxes.
    static QString title() { return QStringLiteral("Controllo grafico Grivo"); }
    /// The library's emblem (grivo.svg), size pixels square: the control's icon and the
    /// source of the about box's icons.
    static QPixmap emblem(int size);
    /// The library's own version, which its about box shows (the viewer keeps its own).
    static QVersionNumber version();
};
