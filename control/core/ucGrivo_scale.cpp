// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The properties of the coordinate system of scale-system mode, whose rules are the
// coordinate system's own.

#include "ucGrivo_p.h"

using Limit = grivo::ScaleSystem::Limit;
using Side = grivo::ScaleSystem::Side;

QVariant ucGrivo::MinX() { return d->scale.limit(Qt::Horizontal, Limit::Min); }
QVariant ucGrivo::MaxX() { return d->scale.limit(Qt::Horizontal, Limit::Max); }
QVariant ucGrivo::MinY() { return d->scale.limit(Qt::Vertical, Limit::Min); }
QVariant ucGrivo::MaxY() { return d->scale.limit(Qt::Vertical, Limit::Max); }

void ucGrivo::setMinX(const QVariant &value) { d->scale.setLimit(Qt::Horizontal, Limit::Min, value); }
void ucGrivo::setMaxX(const QVariant &value) { d->scale.setLimit(Qt::Horizontal, Limit::Max, value); }
void ucGrivo::setMinY(const QVariant &value) { d->scale.setLimit(Qt::Vertical, Limit::Min, value); }
void ucGrivo::setMaxY(const QVariant &value) { d->scale.setLimit(Qt::Vertical, Limit::Max, value); }

int ucGrivo::UnitX() const { return d->axisX.unit; }
void ucGrivo::setUnitX(int value) { d->scale.setUnit(Qt::Horizontal, value); }
int ucGrivo::UnitY() const { return d->axisY.unit; }
void ucGrivo::setUnitY(int value) { d->scale.setUnit(Qt::Vertical, value); }

float ucGrivo::LeftScale() const { return d->margins.left; }
void ucGrivo::setLeftScale(float value) { d->scale.setMargin(Side::Left, value); }
float ucGrivo::TopScale() const { return d->margins.top; }
void ucGrivo::setTopScale(float value) { d->scale.setMargin(Side::Top, value); }
float ucGrivo::RightScale() const { return d->margins.right; }
void ucGrivo::setRightScale(float value) { d->scale.setMargin(Side::Right, value); }
float ucGrivo::BottomScale() const { return d->margins.bottom; }
void ucGrivo::setBottomScale(float value) { d->scale.setMargin(Side::Bottom, value); }

bool ucGrivo::XAsDate() const { return d->axisX.asDate; }
void ucGrivo::setXAsDate(bool value) { d->scale.setAsDate(Qt::Horizontal, value); }
bool ucGrivo::YAsDate() const { return d->axisY.asDate; }
void ucGrivo::setYAsDate(bool value) { d->scale.setAsDate(Qt::Vertical, value); }

bool ucGrivo::ViewGrid() const { return d->viewGrid; }

void ucGrivo::setViewGrid(bool value)
{
    d->viewGrid = value;
    d->notify("ViewGrid");
}

uint ucGrivo::GridColor() const { return d->gridColor; }

void ucGrivo::setGridColor(uint value)
{
    d->gridColor = value;
    d->notify("GridColor");
}
