// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the routines behind the control's about box.

#include "AboutText.h"

#include <QPixmap>
#include <QString>

namespace grivo::about {

/// The text of the control's about box, lines separated by CR.
QString controlAboutText(const QString &comment);

/// The library's picture resource of that number (icons 201, 202 and 302); a null pixmap when
/// the library has no such resource.
QPixmap libraryPicture(int number);

/// Opens the control's about box with a picture chosen by number: 302 the default picture, a
/// positive number the library resource of that number, 0 or below the picture given.
/// Fails silently, as the about box must.
void ShowControlAbout(short number, const QString &comment, const QPixmap &picture);

} // namespace grivo::about
