// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "GrivoRegistration.h"

#include "GrivoLibrary_p.h"
#include "SettingsStore.h"

#include <QStringList>

#include <utility>

extern "C" qint32 DllRegisterServer(void)
{
    using grivo::SettingsStore;
    const QString key = QString::fromLatin1(grivo::registration::ClassKey);
    const std::pair<QString, QString> values[] = {
        {QStringLiteral(""), GrivoLibrary::title()},
        {QStringLiteral("Class"), QStringLiteral("ucGrivo")},
        {QStringLiteral("Library"), GrivoLibrary::libraryFile()},
        {QStringLiteral("Version"), GrivoLibrary::version().toString()},
    };
    for (const auto &[name, text] : values)
        if (SettingsStore::setValue(SettingsStore::ClassesRoot, key, name, {SettingsStore::Text, text}) != SettingsStore::Ok)
            return grivo::registration::ClassesNotRegistered;
    return grivo::registration::Registered;
}
