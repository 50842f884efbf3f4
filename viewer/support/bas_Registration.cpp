// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_Registration.h"

#include <grivo/Dialogs.h>
#include <grivo/GrivoRegistration.h>
#include "bas_App.h"
#include "bas_CommonReg.h"
#include "bas_ExistFile.h"
#include "bas_LogError.h"
#include "bas_System.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <dlfcn.h>

namespace bas_Registration {

namespace {
const QString InstalledSection = QStringLiteral("Installed");

void tell(const QString &text, grivo::Dialogs::Icon icon)
{
    grivo::Dialogs::show(text, grivo::Dialogs::Buttons::Ok, icon, bas_App::Title());
}

QString quoted(const QString &component)
{
    return QLatin1Char('"') + component + QLatin1Char('"');
}

// The user reads the component's title; whoever supports the installation finds its file in
// the log.
void logFailure(const QString &file, const QString &what, qint32 status = 0)
{
    bas_LogError::LogError(QStringLiteral("RegisterComponent"),
                           QStringLiteral("Cannot register the component file ''%1'': %2").arg(file, what), status);
}

bool cannotRegister(const QString &file, const QString &title, const QString &reason)
{
    logFailure(file, reason);
    // The loader's words begin with the file they are about (as given, or where it was found);
    // the box leaves that to the log.
    const qsizetype colon = reason.indexOf(QStringLiteral(": "));
    const bool namesFile = colon > 0 && reason.left(colon).endsWith(QFileInfo(file).fileName());
    const QString shown = namesFile ? reason.mid(colon + 2) : reason;
    tell(QStringLiteral("Impossibile registrare il componente ") + quoted(title) + QStringLiteral("\r\r") + shown,
         grivo::Dialogs::Icon::Critical);
    return false;
}

// The system's last word on a library that failed to load or lacks the entry.
QString loaderError()
{
    const char *error = dlerror();
    return error ? QString::fromLocal8Bit(error) : QString();
}
} // namespace

QString ComponentName()
{
    return QStringLiteral(GRIVO_LIBRARY_FILE);
}

QString ComponentTitle()
{
    return QStringLiteral("Controllo grafico Grivo");
}

QString ManifestFileName()
{
    return QStringLiteral("corvena.exe.manifest");
}

bool ManifestExists(const QString &programFolder)
{
    const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    return bas_ExistFile::IsExistingFile(folder + ManifestFileName());
}

bool RegisterControlLibrary(bool silent)
{
    return RegisterComponent(ComponentName(), ComponentTitle(), silent);
}

bool RegisterComponent(const QString &component, const QString &title, bool silent)
{
    if (IsComponentInstalled(bas_App::Title(), component))
        return true;
    // Each failure goes into the log before its box, which waits for the user.
    if (!bas_System::IsAdministrator()) {
        logFailure(component, QStringLiteral("administrator rights are needed."));
        return CheckAdminForRegistration(title); // false, with its box
    }

    // The program's own folder first, then the system's library search.
    const QString beside = bas_App::Path() + component;
    const QString file = bas_ExistFile::IsExistingFile(beside) ? beside : component;
    void *library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return cannotRegister(file, title, loaderError());
    auto *entry = reinterpret_cast<qint32 (*)()>(dlsym(library, "DllRegisterServer"));
    if (!entry) {
        const QString reason = loaderError();
        dlclose(library);
        return cannotRegister(file, title, reason);
    }
    const qint32 status = entry();
    dlclose(library);

    const QString head = QStringLiteral("Cannot register server component ") + quoted(title) + QStringLiteral("\r\r");
    switch (status) {
    case grivo::registration::Registered:
        // A flag that cannot be saved is in the error log; the library is usable all the same.
        bas_CommonReg::SaveMachineSetting(bas_App::Title(), InstalledSection, component, QStringLiteral("1"));
        break;
    case grivo::registration::TypeLibrariesNotRegistered:
        logFailure(file, QStringLiteral("its type libraries were not registered."), status);
        tell(head + QStringLiteral("The server was unable to complete the registration of all the type libraries used by its classes."),
             grivo::Dialogs::Icon::Critical);
        return false;
    case grivo::registration::ClassesNotRegistered:
        logFailure(file, QStringLiteral("its classes were not registered."), status);
        tell(head + QStringLiteral("The server was unable to complete the registration of all the object classes."),
             grivo::Dialogs::Icon::Critical);
        return false;
    default:
        break; // taken as registered, but not remembered: the next start tries again
    }
    if (!silent)
        tell(title + QStringLiteral("  registrato nel sistema."), grivo::Dialogs::Icon::Information);
    return true;
}

bool IsComponentInstalled(const QString &application, const QString &component)
{
    return TextToBoolean(bas_CommonReg::GetMachineSetting(application, InstalledSection, component, QString()));
}

bool CheckAdminForRegistration(const QString &title)
{
    const bool ok = bas_System::IsAdministrator();
    if (!ok)
        tell(QStringLiteral("Impossibile registrare il componente '") + title
                 + QStringLiteral("'\r\rPer l'operazione sono necessari i privilegi di 'Amministratore'"),
             grivo::Dialogs::Icon::Critical);
    return ok;
}

bool TextToBoolean(const QString &text)
{
    static const QStringList yes{QStringLiteral("on"), QStringLiteral("true"), QStringLiteral("vero"),
                                 QStringLiteral("1"), QStringLiteral("enabled"), QStringLiteral("si"),
                                 QStringLiteral("sì"), QStringLiteral("yes")};
    static const QStringList no{QStringLiteral("off"), QStringLiteral("false"), QStringLiteral("falso"),
                                QStringLiteral("0"), QStringLiteral("disabled"), QStringLiteral("no")};
    const QString word = text.toLower();
    if (yes.contains(word))
        return true;
    if (no.contains(word))
        return false;
    // The leading number, as a classic Val() reads it.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch leading = number.match(text);
    return leading.hasMatch() && leading.captured().trimmed().toDouble() != 0.0;
}

} // namespace bas_Registration
