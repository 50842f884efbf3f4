// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/PropertyBag.h>
#include <grivo/grivo_export.h>

#include <QString>

/// \file
/// A control's properties kept in a file.

namespace grivo {

/**
 * A property bag kept on disk: one small JSON text file per stored control.
 *
 * The file is an object whose "properties" array holds one entry per key, in the bag's
 * order: {"key": "Delay", "type": "Single", "value": 0.1}. The types are Empty, Boolean,
 * Integer, Long, Single, Double, Date (a day serial), String, Font (QFont::toString()) and
 * Picture, which names an image file relative to the stored file ({"file": "map.jpg"}) or
 * embeds one as base64 ({"data": "..."}; new pictures are embedded as PNG). A named image lies
 * in the stored file's folder or below it: an absolute name, or one that leaves the folder
 * through "..", is refused.
 *
 * Only regular files are read, the stored file up to 64 MiB and a named image up to 256 MiB: a
 * device, a FIFO or a folder is refused without being read or waited for, and the message
 * says which file and why.
 *
 * Pictures load as QImage, so a host may load its stored file on a worker thread.
 *
 * Loading never fails hard: an unreadable or damaged file gives an empty bag (so the
 * control takes its defaults), and entries that cannot be read are left out; either way
 * the error text says so in Italian, for the host to show.
 *
 * @code
 * QString error;
 * grivo::PropertyBag bag = grivo::PropertyFile::load(path, &error);
 * if (!error.isEmpty())
 *     grivo::Dialogs::show(error, ...);
 * map->ReadProperties(bag);
 * ...
 * grivo::PropertyBag changed;
 * map->WriteProperties(changed);
 * grivo::PropertyFile::save(path, changed, &error);
 * @endcode
 */
class GRIVO_EXPORT PropertyFile
{
public:
    /// The bag stored at path. *error (when given) becomes empty on success, else the
    /// Italian text that names the file and what could not be read.
    static PropertyBag load(const QString &path, QString *error = nullptr);
    /// Writes bag to path, replacing the file at once (never half written). Keys already in
    /// the file that the bag does not hold are kept, unless the bag was told they went back
    /// to their defaults; a picture entry whose image is unchanged is kept as it was.
    /// False with an Italian *error when the file cannot be written, a value has a type the
    /// file cannot hold, or the file there cannot be read (damaged, not a property file, not a
    /// regular file): that one is left as it is rather than lose the keys it may hold. A
    /// missing file or one of no bytes is simply written.
    static bool save(const QString &path, const PropertyBag &bag, QString *error = nullptr);
};

} // namespace grivo
