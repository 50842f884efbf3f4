// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QList>
#include <QPushButton>
#include <QWidget>

class ucGrivo;

/// The main window: the map control, one button per motorway, "Cancella tutto" and
/// "Disegna tutto".
class fmap : public QWidget
{
    Q_OBJECT

public:
    explicit fmap(QWidget *parent = nullptr);

    ucGrivo *ucMap() const { return m_map; }
    QPushButton *btnA(int index) const { return m_motorwayButtons.value(index); }
    QPushButton *btnClear() const { return m_clear; }
    QPushButton *btnDrawAll() const { return m_drawAll; }
    bool DesignMode() const { return m_designMode; }
    /// True while a motorway or the whole network is being read and traced.
    bool isTracing() const { return m_tracing; }

    /// Traces motorway "A" + (index + 1), branch by branch.
    void motorwayPressed(int index);
    void drawAllPressed();
    void clearPressed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void configureMap();
    void onMapMouseDown(short button, short shift, float x, float y);
    void onFinishDrawing();
    /// Gives the map control its stored window; throws grivo::Error when that cannot be read.
    void loadStoredMap();
    QPushButton *makeButton(const QString &caption, int left, int top, int width, int height);

    ucGrivo *m_map = nullptr;                  // child of the window
    QPushButton *m_clear = nullptr;            // child of the window
    QPushButton *m_drawAll = nullptr;          // child of the window
    QList<QPushButton *> m_motorwayButtons;    // children of the window
    bool m_designMode = false;
    bool m_tracing = false;
};
