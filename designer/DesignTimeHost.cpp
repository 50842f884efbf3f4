// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DesignTimeHost.h"

#include <grivo/ucGrivo.h>

#include <QDesignerFormWindowInterface>
#include <memory>

ucGrivo *DesignTimeHost::createControl(QWidget *parent)
{
    std::unique_ptr<DesignTimeHost> host(new DesignTimeHost);
    auto *control = new ucGrivo(parent, host.get());
    // As the control's child the host is deleted by QWidget's destructor, after the control's
    // own destructor, the last code that may ask it anything, has run.
    host.release()->setParent(control);
    return control;
}

bool DesignTimeHost::userMode() const
{
    return false;
}

QFont DesignTimeHost::ambientFont() const
{
    auto *control = qobject_cast<QWidget *>(parent());
    if (!control)
        return GrivoHost::ambientFont();
    // In Designer the form is the main container of its form window, which itself lies
    // inside Designer's own windows; a form built by QUiLoader is the control's top level.
    if (const auto *formWindow = QDesignerFormWindowInterface::findFormWindow(control)) {
        if (const QWidget *form = formWindow->mainContainer())
            return form->font();
    }
    const QWidget *form = control->window();
    return form != control ? form->font() : GrivoHost::ambientFont();
}
