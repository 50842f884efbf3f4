// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "TwipsPlacer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace grivo {

TwipsPlacer::TwipsPlacer()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_x = 1440.0 / (screen ? screen->logicalDotsPerInchX() : 96.0);
    m_y = 1440.0 / (screen ? screen->logicalDotsPerInchY() : 96.0);
}

int TwipsPlacer::x(double twips) const
{
    return int(std::lround(twips / m_x));
}

int TwipsPlacer::y(double twips) const
{
    return int(std::lround(twips / m_y));
}

void TwipsPlacer::place(QWidget *widget, int left, int top, int width, int height) const
{
    widget->setGeometry(x(left), y(top), x(width), y(height));
}

} // namespace grivo
