// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// The program's error log: one line per failure, for the person who supports the
/// installation: settings that could not be stored, and the library file a registration
/// failed on (the user's box names the control, not its file). Nothing in the program reads it.
///
/// The log is the upper-cased executable name + ".log" ("CORVENA.log") in the folder the
/// environment variable CORVENA_LOG_FOLDER names, else in the program's folder when the program
/// may write there, else (an installed program, /usr/bin) in the user's state folder. Both are
/// fixed by the first line written.
namespace bas_LogError {

/// Appends "title:: dd/mm/yyyy hh:mm:ss:: extra;; (source)::[ message:: Err=status ]" and CR LF;
/// without extra text its part is left out, with status 0 ":: Err=..." is. Never fails: a
/// log that cannot be written loses the line.
void LogError(const QString &source, const QString &message, qint32 status, const QString &extra = QString());

/// The log file the next line goes to.
QString LogFile();

/// The folder of the log when CORVENA_LOG_FOLDER names none: programFolder when it is a folder
/// the program may write in, else "corvena/" in the user's state folder ($XDG_STATE_HOME, by
/// default ~/.local/state). Ends with "/".
QString FolderFor(const QString &programFolder);

} // namespace bas_LogError
