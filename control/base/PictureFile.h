// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: reading the picture files a user may choose as the background.

#include <QImage>
#include <QString>
#include <optional>

namespace grivo {

/**
 * Reads a picture file: bitmap, JPEG, GIF, PNG and whatever else Qt's image readers know,
 * and Windows metafiles (.wmf).
 *
 * Metafiles are converted to SVG by libwmf's `wmf2svg` in a child process with a time
 * limit, because libwmf has a history of memory-safety bugs: a damaged metafile then costs
 * an error message, never the program. The converter reads a temporary copy of the file, leads
 * a session of its own, and is ended with every program it started when its time is up. The
 * converter is the `wmf2svg` on the PATH unless
 * the environment variable GRIVO_WMF2SVG names another program; GRIVO_WMF2SVG_TIME_LIMIT
 * sets the time limit in milliseconds (5000 by default).
 *
 * Only a regular file of at most 256 MiB is read: a device, a FIFO or a folder is refused with
 * a message, without being read or waited for.
 *
 * @code
 * QString error;
 * if (const auto image = grivo::PictureFile::load(path, &error))
 *     surface->setPicture(QPixmap::fromImage(*image));
 * else
 *     showMessage(error);   // the current picture stays
 * @endcode
 */
class PictureFile
{
public:
    /// The picture in the file at path, or nothing with *error (when given) saying in
    /// Italian why not. On success *error becomes empty.
    static std::optional<QImage> load(const QString &path, QString *error);
    /// The raster picture in the file at path, read once and decoded by what it holds; nothing
    /// when it cannot be read or decoded, or is cut short where Qt's JPEG or BMP reader would
    /// still decode it in part (the rest left grey, without an error). *problem (when given)
    /// becomes empty on success, else why not, in Italian, without the file's name.
    static std::optional<QImage> readWhole(const QString &path, QString *problem = nullptr);
};

} // namespace grivo
