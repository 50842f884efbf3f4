// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

/// The command "render": stored routes drawn over a picture into a PNG or SVG file, without a
/// window on screen. Takes the whole command line (argv[1] is "render") and makes its own
/// application object; returns the exit code: 0 done, 1 a failure, 2 a usage error.
int runRender(int argc, char *argv[]);

/// The usage lines of the command, for the tool's help.
extern const char RenderUsage[];
