// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/GrivoError.h>

#include <QString>
#include <functional>

/// The carriage return (character 13) that separates the lines of the library's texts.
inline constexpr QChar CR(13);

/// Runs the call and returns the number of the grivo::Error it raised, 0 when none; the
/// description goes to *description when asked for.
inline int raisedError(const std::function<void()> &call, QString *description = nullptr)
{
    try {
        call();
    } catch (const grivo::Error &error) {
        if (description)
            *description = error.description();
        return error.number();
    }
    return 0;
}

#include <QImage>

/// The colour of the bitmap at a point given in logical pixels, whatever the screen's ratio.
inline QColor colorAt(const QImage &image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int(y * ratio));
}
