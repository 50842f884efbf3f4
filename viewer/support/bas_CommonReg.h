// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// The program's machine-wide settings: texts addressed by application, section and key,
/// kept in the settings store's local-machine root under "Software\<application>\<section>".
namespace bas_CommonReg {

/// The area of the local-machine root that holds the settings of every application.
QString SettingsArea();
/// The setting, or defaultValue when its key or value is missing or its text is empty.
QString GetMachineSetting(const QString &application, const QString &section, const QString &key,
                          const QString &defaultValue);
/// Stores the setting as text; false (and a line in the error log) when it cannot.
bool SaveMachineSetting(const QString &application, const QString &section, const QString &key, const QString &value);

} // namespace bas_CommonReg
