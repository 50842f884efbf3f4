// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ucGrivoPlugin.h"

#include "DesignTimeHost.h"
#include <grivo/ucGrivo.h>
#include "ucGrivoTaskMenuFactory.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerTaskMenuExtension>
#include <QExtensionManager>
#include <memory>

ucGrivoPlugin::ucGrivoPlugin(QObject *parent)
    : QObject(parent)
{
}

QString ucGrivoPlugin::name() const
{
    return QStringLiteral("ucGrivo");
}

QString ucGrivoPlugin::group() const
{
    return QStringLiteral("Grivo");
}

QString ucGrivoPlugin::toolTip() const
{
    return QStringLiteral("Controllo grafico Grivo");
}

QString ucGrivoPlugin::whatsThis() const
{
    return QStringLiteral("Traccia percorsi animati su una mappa o disegna un grafico cartesiano.");
}

QString ucGrivoPlugin::includeFile() const
{
    return QStringLiteral("grivo/ucGrivo.h");
}

QIcon ucGrivoPlugin::icon() const
{
    // Designer's widget box takes only an icon that lists its sizes; a drawing alone (the SVG
    // icon engine's) lists none and gets Qt's generic icon there, so it is rendered at the
    // sizes a widget box shows.
    const QIcon drawing(QStringLiteral(":/grivo-designer/grivo.svg"));
    QIcon icon;
    for (const int size : {16, 22, 32, 48, 64})
        icon.addPixmap(drawing.pixmap(size));
    return icon;
}

bool ucGrivoPlugin::isContainer() const
{
    return false;
}

QWidget *ucGrivoPlugin::createWidget(QWidget *parent)
{
    return DesignTimeHost::createControl(parent);
}

bool ucGrivoPlugin::isInitialized() const
{
    return m_initialized;
}

void ucGrivoPlugin::initialize(QDesignerFormEditorInterface *core)
{
    if (m_initialized)
        return;
    QExtensionManager *manager = core->extensionManager();
    // The factory is owned by the manager it is registered with.
    manager->registerExtensions(new ucGrivoTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
    m_initialized = true;
}

QString ucGrivoPlugin::domXml() const
{
    // The size a new control has depends on the screen's resolution, so ask one. The name is
    // the first control's on a form: uic makes it a member of the form's class, where the
    // class's own name would change the meaning of ucGrivo.
    const std::unique_ptr<ucGrivo> control(DesignTimeHost::createControl(nullptr));
    const QSize size = control->sizeHint();
    return QStringLiteral(R"(<ui language="c++">
 <widget class="ucGrivo" name="grivo">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>%1</width>
    <height>%2</height>
   </rect>
  </property>
 </widget>
</ui>
)")
        .arg(size.width())
        .arg(size.height());
}
