// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// What the program knows of itself: its title, its folder and its executable's name.
namespace bas_App {

/// The program's title, "Corvena - Italia": the caption of its boxes and the head of its log lines.
QString Title();
/// The folder of the running executable, ending with "/".
QString Path();
/// The running executable's file name, "corvena" for the program.
QString EXEName();

} // namespace bas_App
