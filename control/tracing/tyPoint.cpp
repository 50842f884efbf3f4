// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "tyPoint.h"

#include "clsPoints.h"

tyPoint::tyPoint(clsPoints *set, int position) : m_set(set), m_position(position), m_index(position + 1) {}

tyPoint::~tyPoint() = default;

QVariant tyPoint::x() const
{
    return m_set->coordinate(m_position, clsPoints::Axis::X);
}

void tyPoint::setX(const QVariant &value)
{
    m_set->setCoordinate(m_position, clsPoints::Axis::X, value);
}

QVariant tyPoint::Y() const
{
    return m_set->coordinate(m_position, clsPoints::Axis::Y);
}

void tyPoint::setY(const QVariant &value)
{
    m_set->setCoordinate(m_position, clsPoints::Axis::Y, value);
}
