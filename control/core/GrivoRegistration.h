// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QtGlobal>

/// \file
/// Self-registration of the control library: DllRegisterServer.

/// Self-registration of the control library, as a program reaches it without linking the
/// library: load it by file name and look the entry up.
///
/// \code
/// void *library = dlopen("libgrivo.so.1", RTLD_NOW);
/// auto entry = reinterpret_cast<qint32 (*)()>(dlsym(library, "DllRegisterServer"));
/// const qint32 status = entry ? entry() : grivo::registration::ClassesNotRegistered;
/// \endcode
namespace grivo::registration {

/// The key of the control's class in the settings store's classes root. Its values: the
/// default one (empty name) the library's title, "Class" the class name, "Library" the
/// library file and "Version" the library's version, all texts.
inline constexpr char ClassKey[] = "Grivo.ucGrivo";

/// The standard results of self-registration.
enum Status : qint32 {
    Registered = 0,                                       ///< Every value was recorded.
    TypeLibrariesNotRegistered = qint32(0x80040200u),     ///< The standard code; the library never returns it.
    ClassesNotRegistered = qint32(0x80040201u),           ///< A value could not be recorded.
};

} // namespace grivo::registration

/// Records the control class, the library's file and version in the classes root of the
/// settings store (grivo::SettingsStore). Returns Registered, or ClassesNotRegistered when
/// the store cannot be written.
extern "C" GRIVO_EXPORT qint32 DllRegisterServer(void);
