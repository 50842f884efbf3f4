// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_System.h"

#include <grivo/Dialogs.h>

#include <QRegularExpression>
#include <QString>

#include <sys/utsname.h>
#include <unistd.h>

namespace bas_System {

namespace {
uid_t (*effectiveUser)() = nullptr; // nullptr: geteuid
} // namespace

qint16 OsFamily(int &major, int &minor, int &detail, bool silent)
{
    utsname system{};
    if (uname(&system) != 0)
        return Unknown;
    const QString release = QString::fromLocal8Bit(system.release);
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch version = numbers.match(release);
    major = version.captured(1).toInt();
    minor = version.captured(2).toInt();
    detail = OtherPlatformDetail;
    if (!silent) {
        const int build = version.captured(3).toInt();
        const QString name = QString::fromLocal8Bit(system.sysname) + QLatin1Char(' ') + QString::number(major)
                             + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'))
                             + QLatin1Char('.') + QString::number(build);
        grivo::Dialogs::show(name + QStringLiteral("\rBuildNumber: ") + QString::number(build)
                                 + QStringLiteral("\rPlatformId: ") + QString::number(int(OtherPlatform))
                                 + QStringLiteral("\rCSDVersion: ") + QString::fromLocal8Bit(system.version).trimmed(),
                             grivo::Dialogs::Buttons::Ok, grivo::Dialogs::Icon::Information,
                             QStringLiteral("Windows Version"));
    }
    return OtherPlatform;
}

bool IsAdministrator()
{
    int major = 0, minor = 0, detail = 0;
    // Families 3 and below had no user accounts: everyone may register.
    if (OsFamily(major, minor, detail, true) <= 3)
        return true;
    return (effectiveUser ? effectiveUser() : geteuid()) == 0;
}

void SetEffectiveUserQuery(uid_t (*query)())
{
    effectiveUser = query;
}

} // namespace bas_System
