// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/GrivoHost.h>

#include <QObject>

class QWidget;
class ucGrivo;

/// The container a control sees while a form is being designed: design time, and the form's
/// font as ambient font. At design time the control opens no route database, draws no route,
/// raises no mouse events, hooks no window and refuses FlagExit.
///
/// @code
/// QWidget *control = DesignTimeHost::createControl(formContainer);
/// @endcode
class DesignTimeHost : public QObject, public GrivoHost
{
    Q_OBJECT

public:
    /// A new control at design time on parent; the control owns its host.
    static ucGrivo *createControl(QWidget *parent);

    bool userMode() const override;
    /// The font of the form the control lies on; the application font while it lies on none.
    QFont ambientFont() const override;

private:
    DesignTimeHost() = default;
};
