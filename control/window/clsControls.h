// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the registry of hooked host windows.

#include "tyControl.h"

#include <QString>
#include <vector>

/// The host windows hooked by controls, one record per host window, keyed by the window's
/// handle written in decimal and kept in the order they were added. A second control that
/// registers the same window takes it over: its record replaces the first one's.
///
/// \code
/// clsControls windows;
/// windows.Add(surface, host);                       // registered, not hooked yet
/// grivo::menusys::HookWindow(windows.Item(clsControls::keyOf(host)));
/// \endcode
class clsControls
{
public:
    using const_iterator = std::vector<tyControl>::const_iterator;

    static QString keyOf(grivo::WindowSystem::Handle window);

    /// Registers the host window Parent_hwnd for the control whose surface is hwnd. A record
    /// the window already has goes first, unhooked (grivo::menusys::UnhookWindow).
    void Add(grivo::WindowSystem::Handle hwnd, grivo::WindowSystem::Handle Parent_hwnd);
    /// Removes the record with that key; no record, no change.
    void Remove(const QString &Key_hwnd);
    /// Removes every record, last first; the windows keep whatever handler they have.
    void Clear();
    int Count() const;
    /// The record with that key; throws grivo::Error 5 when there is none.
    tyControl &Item(const QString &Key_hwnd);
    /// The record of that host window, or nullptr.
    tyControl *find(grivo::WindowSystem::Handle Parent_hwnd);

    /// The records in the order they were added.
    const_iterator begin() const { return m_records.begin(); }
    const_iterator end() const { return m_records.end(); }

private:
    std::vector<tyControl> m_records;
};
