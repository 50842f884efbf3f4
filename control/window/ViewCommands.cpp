// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ViewCommands.h"

#include "DrawingSurface_p.h"
#include "PictureFile.h"

#include <QFileInfo>
#include <QPixmap>

namespace grivo {

namespace {
const QString PictureTitle = QStringLiteral("Scegli un'immagine  (inserire '' per eliminare l'immagine)");
const QString PictureFilters = QStringLiteral("Bitmap (*.bmp);;Immagini JPEG (*.jpg);;Immagini GIF (*.gif);;Metafile (*.wmf)");

// Two apostrophes typed as the file name ask to remove the picture; the dialog may have added
// the first filter's extension.
bool asksForRemoval(const QString &path)
{
    return path.endsWith(QStringLiteral("/''"), Qt::CaseInsensitive)
           || path.endsWith(QStringLiteral("/''.bmp"), Qt::CaseInsensitive);
}
} // namespace

ViewCommands::Host::~Host() = default;

ViewCommands::ViewCommands(std::unique_ptr<Host> host)
    : m_host(std::move(host))
{
}

ViewCommands::~ViewCommands() = default;

bool ViewCommands::FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void ViewCommands::changePicture()
{
    const QString path = m_host->choosePicture(PictureTitle, PictureFilters);
    DrawingSurface &surface = m_host->surface();
    if (FileExists(path)) {
        QString error;
        if (const auto image = PictureFile::load(path, &error)) {
            surface.setPicture(QPixmap::fromImage(*image));
            m_host->pictureChanged();
        } else {
            // A file that is no readable picture leaves the current one in place.
            m_host->message(error, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        }
    } else if (surface.hasPicture() && asksForRemoval(path)) {
        if (m_host->message(QStringLiteral("Vuoi eliminare l'immagine presente ?"), Dialogs::Buttons::YesNo,
                            Dialogs::Icon::Question) == Dialogs::Answer::Yes)
            surface.setPicture(QPixmap());
    }
    m_host->retraceRunningTracing();
}

} // namespace grivo
