// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QtGlobal>

#include <sys/types.h>

/// What the program asks of the operating system before it registers the control library.
namespace bas_System {

/// The operating-system families the program tells apart; Linux is "any other platform".
enum Family : qint16 { Unknown = 0, OtherPlatform = 7 };
/// The detail code of any other platform.
inline constexpr int OtherPlatformDetail = 15;

/// OtherPlatform with major, minor and detail from the kernel's release ("6.1.0-18-amd64"
/// gives 6 and 1), or Unknown when the system does not answer. Unless silent, an information
/// box titled "Windows Version" shows the name ("Linux 6.01.0"), the build, platform and version.
qint16 OsFamily(int &major, int &minor, int &detail, bool silent);

/// True when the program may register components: the effective user is root (or the
/// system's family is too old to know users).
bool IsAdministrator();

/// Replaces the question "who is the effective user" (geteuid); nullptr restores it. For
/// tests, which must not depend on the user who runs them.
void SetEffectiveUserQuery(uid_t (*query)());

} // namespace bas_System
