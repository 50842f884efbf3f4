// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>

/// File and folder tests that take a path as a user or a setting gives it: blanks, quotes
/// and a trailing separator are allowed.
namespace bas_ExistFile {

/// True when path names an existing entry that is not a folder. One trailing "/" is cut
/// off, then surrounding double quotes.
bool IsExistingFile(const QString &path);
/// True when path, without surrounding double quotes, names an existing folder.
bool FolderExists(const QString &path);
/// The path without surrounding double quotes: a closing one is cut only when the first
/// quote after the first character ends the path, then an opening one.
QString Unquoted(QString path);

} // namespace bas_ExistFile
