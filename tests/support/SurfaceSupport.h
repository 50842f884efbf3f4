// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include "DrawingSurface_p.h"
#include <grivo/ucGrivo.h>

#include <QList>

/// The drawing surface of a control, found as any host could find it.
inline grivo::DrawingSurface *surfaceOf(ucGrivo *control)
{
    return control->findChild<grivo::DrawingSurface *>(QStringLiteral("pic_main"));
}

/// The control's twips per pixel, as a host can tell them: its width in twips (Width) over its
/// width in pixels. Exact for the default width at the usual screen resolutions.
inline double twipsPerPixel(const ucGrivo &control)
{
    return double(control.Width()) / control.width();
}

/// The recorded drawing operations of one kind, in order.
inline QList<grivo::DrawOp> opsOfKind(const QList<grivo::DrawOp> &ops, grivo::DrawOp::Kind kind)
{
    QList<grivo::DrawOp> selected;
    for (const grivo::DrawOp &op : ops) {
        if (op.kind == kind)
            selected.append(op);
    }
    return selected;
}
