// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QFont>

/// What a container tells the control it embeds. A control without a host, or whose host
/// does not say otherwise, runs at run time with the application font as ambient font.
class GRIVO_EXPORT GrivoHost
{
public:
    virtual ~GrivoHost();
    /// True in a running program, false in the container's design environment.
    virtual bool userMode() const { return true; }
    /// The font a control takes when its stored properties name none.
    virtual QFont ambientFont() const;
};
