// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QFont>

/// \file
/// What a container tells the control it embeds.

/**
 * What a container tells the control it embeds. A control without a host, or whose host
 * does not say otherwise, runs at run time with the application font as ambient font.
 *
 * @code
 * class FormEditor : public GrivoHost
 * {
 * public:
 *     bool userMode() const override { return false; } // design time
 * };
 * FormEditor editor;                                  // outlives the control
 * auto *control = new ucGrivo(form, &editor);
 * @endcode
 */
class GRIVO_EXPORT GrivoHost
{
public:
    virtual ~GrivoHost();
    /// True in a running program, false in the container's design environment.
    virtual bool userMode() const { return true; }
    /// The font a control takes when its stored properties name none; the application font
    /// unless overridden.
    virtual QFont ambientFont() const;
};
