// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

/// Puts ucGrivo in Qt Designer's widget box, in the "Grivo" group. Designer, and QUiLoader
/// given this plugin's folder, create the control at design time (DesignTimeHost).
class ucGrivoPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ucGrivoPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    /// Registers the control's context-menu entries with Designer.
    void initialize(QDesignerFormEditorInterface *core) override;
    /// A new control, named "grivo", at the size of a new control.
    QString domXml() const override;

private:
    bool m_initialized = false;
};
