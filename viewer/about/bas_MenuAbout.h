// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/WindowSystem.h>

#include <QPixmap>
#include <QString>

/// Corvena's about entry in the main window's window menu, the hook that catches it, the text
/// of the about box and the opening of its links.
///
/// \code
/// bas_MenuAbout::AddAboutMenu(grivo::WindowSystem::handle(mainWindow)); // at start-up
/// bas_MenuAbout::RemoveAboutHook(grivo::WindowSystem::handle(mainWindow)); // at shut-down
/// \endcode
namespace bas_MenuAbout {

/// The id of the "Informazioni su" entry.
inline constexpr int AboutCommand = 2001;

/// The program's author as the about box shows it.
QString AuthorName();
QString PostalLine();
QString MailAddress();
QString WebAddress();

/// Appends a separator and "Informazioni su" to the window's menu and puts the about hook in
/// front of the window's handler. Window 0 gets nothing. Only one window is hooked at a time.
void AddAboutMenu(grivo::WindowSystem::Handle window);
/// Puts back the handler the hook replaced; nothing when no window is hooked.
void RemoveAboutHook(grivo::WindowSystem::Handle window);

/// Opens the about box with the window's icon, modally.
void ShowProgramAbout(grivo::WindowSystem::Handle window);
/// Prepares and shows a new about box: it closes itself after seconds (0: never), bitmap
/// names a picture of the program when no picture is given (364 the default one), and a
/// modeless box stays on top instead of blocking its caller.
void ShowAbout(float seconds, const QString &comment, int bitmap, bool modeless, const QPixmap &picture);
/// The picture of the program's bitmap resource of that number; null when there is none.
QPixmap ProgramBitmap(int number);

/// The text of the about box, lines separated by CR. With an empty comment its last two lines
/// are blank runs as wide as the mail and the web address, where the link labels lie.
QString AboutText(const QString &comment);

/// Opens a document, mail address or web address with the desktop's default program; returns
/// an empty text on success, else what went wrong (OpenErrorText).
QString OpenDocument(grivo::WindowSystem::Handle owner, const QString &target);
/// The text of a result code of the desktop's open request: empty above 32 (success).
QString OpenErrorText(int code);

} // namespace bas_MenuAbout
