// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>

class QVersionNumber;

/// \file
/// The text rules of the project's about boxes.

/**
 * The rules every about box of the project builds its text with. Lines are separated by CR
 * (13) alone, never by line feeds. A box puts its comment between its version line and its
 * fixed lines:
 *
 * @code
 * const grivo::about::TextLayout layout = grivo::about::layoutFor(comment);
 * const QString text = layout.lead + title + versionLine + CR + layout.commentPart
 *     + fixedLines + layout.gap + contactLines;
 * @endcode
 */
namespace grivo::about {

/// The pieces an about text puts around its comment: an empty or CR-led comment gets a blank
/// line in each place; otherwise the comment is followed by as many blank lines as it lacks.
struct TextLayout {
    QString lead;          ///< CR for an empty or CR-led comment, else nothing.
    QString commentPart;   ///< The comment and the line breaks it lacks; a lone CR for an empty or CR-led one.
    QString gap;           ///< CR for a comment of one line, or an empty or CR-led one; else nothing.
};

/// The number of CR characters (13) in text.
GRIVO_EXPORT short CountCarriageReturns(const QString &text);
/// The pieces for comment (lines separated by CR); an empty or CR-led comment is left out.
GRIVO_EXPORT TextLayout layoutFor(const QString &comment);
/// "major.minor.revision", or "major.minor" when minor and revision are both 0.
GRIVO_EXPORT QString versionText(const QVersionNumber &version);
/// The text as a label shows it: each CR becomes a line break.
GRIVO_EXPORT QString displayText(const QString &text);

} // namespace grivo::about
