// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "basAbout.h"

#include "GrivoLibrary_p.h"
#include "fabout.h"

#include <QVersionNumber>

namespace grivo::about {

namespace {
constexpr QChar CR(13);
} // namespace

QString controlAboutText(const QString &comment)
{
    const TextLayout layout = layoutFor(comment);
    // With an empty comment the address lines fall under the label's fixed link areas.
    return layout.lead + GrivoLibrary::title() + QStringLiteral(" - versione ") + versionText(GrivoLibrary::version())
        + CR + layout.commentPart + QStringLiteral("Copyright (C) 2002-2005") + CR + QStringLiteral("Progetto Grivo")
        + CR + QStringLiteral("Città di Esempio - Italia") + CR + layout.gap
        + QStringLiteral("Comments, bug reports and updates:") + CR + fabout::mailAddress() + CR
        + fabout::webAddress();
}

QPixmap libraryPicture(int number)
{
    // The library draws all its icons from its one emblem; the window icon (201 and 202) is
    // the small size, the about picture (302) the large one.
    int size = 0;
    if (number == 201 || number == 202)
        size = 16;
    else if (number == 302)
        size = 32;
    else
        return {};
    return GrivoLibrary::emblem(size);
}

void ShowControlAbout(short number, const QString &comment, const QPixmap &picture)
{
    QPixmap chosen = picture;
    if (number == 302) {
        chosen = QPixmap();
    } else if (number > 0) {
        chosen = libraryPicture(number);
        if (chosen.isNull())
            return; // intended: a missing resource ends the request silently
    }
    fabout::instance().About(comment, chosen);
}

} // namespace grivo::about
