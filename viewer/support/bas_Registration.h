// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// Making the control library usable at start-up: a manifest beside the program says it is;
/// otherwise the program registers the library once, as an administrator, and remembers that
/// in the machine-wide setting "Installed" of its settings store.
namespace bas_Registration {

/// The control library's file name, "libgrivo.so.1": how the program reaches the library, how
/// its Installed setting and the error log name it.
QString ComponentName();
/// The control's name as users know it from its about box, "Controllo grafico Grivo": how the
/// program's messages name the library.
QString ComponentTitle();
/// "corvena.exe.manifest".
QString ManifestFileName();
/// True when the manifest file lies in programFolder (a folder of that name does not count).
bool ManifestExists(const QString &programFolder);

/// Registers the control library unless the Installed setting says it is; true when it is usable.
bool RegisterControlLibrary(bool silent);
/// RegisterControlLibrary for the library file component, looked for in the program's folder
/// first, then where the system looks for libraries. On failure the user is told why (a
/// critical box titled with the program's title, naming the component by its title) and the
/// error log gets a line naming its file; unless silent, success is announced too.
bool RegisterComponent(const QString &component, const QString &title, bool silent);

/// True when the Installed setting of component under application reads as true.
bool IsComponentInstalled(const QString &application, const QString &component);
/// IsAdministrator, with a critical box naming the component by its title when not.
bool CheckAdminForRegistration(const QString &title);

/// "on", "true", "vero", "1", "enabled", "si", "sì", "yes" are true; "off", "false", "falso",
/// "0", "disabled", "no" false, in any case; any other text is true when its leading number is
/// not 0 (no leading number counts 0).
bool TextToBoolean(const QString &text);

} // namespace bas_Registration
