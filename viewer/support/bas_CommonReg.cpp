// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_CommonReg.h"

#include "bas_RegistryKey.h"

namespace bas_CommonReg {

QString SettingsArea()
{
    return QStringLiteral("Software");
}

QString GetMachineSetting(const QString &application, const QString &section, const QString &key,
                          const QString &defaultValue)
{
    qint32 kind = grivo::SettingsStore::Text;
    return bas_RegistryKey::ReadRegistryValue(grivo::SettingsStore::LocalMachine, SettingsArea() + QLatin1Char('\\') + application,
                                              section, key, kind, defaultValue)
        .toString();
}

bool SaveMachineSetting(const QString &application, const QString &section, const QString &key, const QString &value)
{
    return bas_RegistryKey::WriteRegistryValue(grivo::SettingsStore::LocalMachine,
                                               SettingsArea() + QLatin1Char('\\') + application, section, key,
                                               grivo::SettingsStore::Text, value);
}

} // namespace bas_CommonReg
