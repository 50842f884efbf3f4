// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "clsControls.h"

#include "GrivoError.h"
#include "basMenusys.h"

#include <algorithm>

using grivo::WindowSystem;

QString clsControls::keyOf(WindowSystem::Handle window)
{
    return QString::number(window);
}

void clsControls::Add(WindowSystem::Handle hwnd, WindowSystem::Handle Parent_hwnd)
{
    if (tyControl *previous = find(Parent_hwnd)) {
        grivo::menusys::UnhookWindow(*previous);
        Remove(keyOf(Parent_hwnd));
    }
    m_records.push_back(tyControl{hwnd, Parent_hwnd, {}});
}

void clsControls::Remove(const QString &Key_hwnd)
{
    std::erase_if(m_records, [&](const tyControl &record) { return keyOf(record.Parent_hwnd) == Key_hwnd; });
}

void clsControls::Clear()
{
    while (!m_records.empty())
        m_records.pop_back();
}

int clsControls::Count() const
{
    return int(m_records.size());
}

tyControl &clsControls::Item(const QString &Key_hwnd)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const tyControl &record) { return keyOf(record.Parent_hwnd) == Key_hwnd; });
    if (found == m_records.end())
        throw grivo::Error::invalidArgument();
    return *found;
}

tyControl *clsControls::find(WindowSystem::Handle Parent_hwnd)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const tyControl &record) { return record.Parent_hwnd == Parent_hwnd; });
    return found == m_records.end() ? nullptr : &*found;
}
