// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The coordinate system of scale-system mode: its properties, and the scale map computed
// from them.

#include "basConvert.h"
#include "ucGrivo_p.h"

#include <QDate>
#include <cmath>
#include <limits>

using grivo::Dialogs;
namespace convert = grivo::convert;

namespace {
float firstOfYear()
{
    return float(convert::dateSerial(QDate(QDate::currentDate().year(), 1, 1)));
}

float lastOfYear()
{
    return float(convert::dateSerial(QDate(QDate::currentDate().year(), 12, 31)));
}
} // namespace

// --- Geometry ----------------------------------------------------------------------------------

grivo::ScaleMap::Settings ucGrivoPrivate::scaleSettings()
{
    grivo::ScaleMap::Settings settings;
    settings.MinX = q->MinX().toFloat();
    settings.MinY = q->MinY().toFloat();
    settings.MaxX = q->MaxX().toFloat();
    settings.MaxY = q->MaxY().toFloat();
    settings.LeftScale = leftScale;
    settings.TopScale = topScale;
    settings.RightScale = rightScale;
    settings.BottomScale = bottomScale;
    settings.SurfaceWidth = pic_main->scaleWidth();
    settings.SurfaceHeight = pic_main->scaleHeight();
    settings.TwipsPerPixelX = TwipsPerPixelX;
    settings.TwipsPerPixelY = TwipsPerPixelY;
    return settings;
}

void ucGrivoPrivate::ComputeScale()
{
    scaleMap.compute(scaleSettings());
}

void ucGrivoPrivate::RecomputeScaleQuiet()
{
    scaleMap.computeQuiet(scaleSettings());
}

// --- Minima and maxima -------------------------------------------------------------------------

QVariant ucGrivoPrivate::minMaxGet(float &field, bool asDate, float defaultValue, bool first)
{
    // A date axis still holding the number defaults reads as the current year, stored quietly.
    if (mapStyle == ucGrivo::ScaleSystem && asDate && field == defaultValue)
        field = first ? firstOfYear() : lastOfYear();
    return QVariant::fromValue(field);
}

void ucGrivoPrivate::minMaxPut(float &field, bool &dateFlag, const char *property, const char *flagProperty,
                               const QVariant &raw)
{
    grivo::Variant value = grivo::Variant::fromQVariant(raw);
    if (convert::isNumeric(value)) {
        // A limit is held in a Single: what does not fit one is refused, not stored as infinity.
        const double number = convert::toDouble(value);
        if (std::isnan(number))
            throw grivo::Error::typeMismatch();
        if (std::abs(number) > double(std::numeric_limits<float>::max()))
            throw grivo::Error::overflow();
        value = grivo::Variant::string(convert::formatNumber(number, QStringLiteral("0")));
    }
    if (const auto serial = convert::dateSerialOf(value)) {
        field = float(*serial);
        dateFlag = true;
        notify(flagProperty);
    } else if (convert::isNumeric(value)) {
        field = float(convert::toDouble(value));
        dateFlag = false;
        notify(flagProperty);
    } else {
        return; // neither a number nor a date: nothing changes, nothing is raised
    }
    notify(property);
}

QVariant ucGrivo::MinX() { return d->minMaxGet(d->minX, d->xAsDate, StoredValues::AxisMin, true); }
QVariant ucGrivo::MaxX() { return d->minMaxGet(d->maxX, d->xAsDate, StoredValues::AxisMax, false); }
QVariant ucGrivo::MinY() { return d->minMaxGet(d->minY, d->yAsDate, StoredValues::AxisMin, true); }
QVariant ucGrivo::MaxY() { return d->minMaxGet(d->maxY, d->yAsDate, StoredValues::AxisMax, false); }

void ucGrivo::setMinX(const QVariant &value) { d->minMaxPut(d->minX, d->xAsDate, "MinX", "XAsDate", value); }
void ucGrivo::setMaxX(const QVariant &value) { d->minMaxPut(d->maxX, d->xAsDate, "MaxX", "XAsDate", value); }
void ucGrivo::setMinY(const QVariant &value) { d->minMaxPut(d->minY, d->yAsDate, "MinY", "YAsDate", value); }
void ucGrivo::setMaxY(const QVariant &value) { d->minMaxPut(d->maxY, d->yAsDate, "MaxY", "YAsDate", value); }

// --- Units and margins -------------------------------------------------------------------------

int ucGrivo::UnitX() const { return d->unitX; }

void ucGrivo::setUnitX(int value)
{
    d->unitX = std::max(value, 1);
    d->notify("UnitX");
}

int ucGrivo::UnitY() const { return d->unitY; }

void ucGrivo::setUnitY(int value)
{
    d->unitY = std::max(value, 1);
    d->notify("UnitY");
}

void ucGrivoPrivate::clampMargin(float &field, float value, double surfaceSize, const char *property)
{
    if (std::isnan(value))
        throw grivo::Error::typeMismatch(); // no margin to clamp it to
    if (value < 0)
        value = 0;
    const std::int32_t half = convert::toLong(surfaceSize) / 2;
    if (value > float(half))
        value = float(half);
    field = value;
    notify(property);
}

float ucGrivo::LeftScale() const { return d->leftScale; }
void ucGrivo::setLeftScale(float value) { d->clampMargin(d->leftScale, value, d->pic_main->scaleWidth(), "LeftScale"); }
float ucGrivo::TopScale() const { return d->topScale; }
void ucGrivo::setTopScale(float value) { d->clampMargin(d->topScale, value, d->pic_main->scaleHeight(), "TopScale"); }
float ucGrivo::RightScale() const { return d->rightScale; }
void ucGrivo::setRightScale(float value) { d->clampMargin(d->rightScale, value, d->pic_main->scaleWidth(), "RightScale"); }
float ucGrivo::BottomScale() const { return d->bottomScale; }
void ucGrivo::setBottomScale(float value) { d->clampMargin(d->bottomScale, value, d->pic_main->scaleHeight(), "BottomScale"); }

// --- Date axes ---------------------------------------------------------------------------------

void ucGrivoPrivate::dateAxisPut(bool &flag, float &min, float &max, int &unit, const char *flagProperty,
                                 const char *minProperty, const char *maxProperty, const char *unitProperty, bool value)
{
    flag = value;
    if (mapStyle == ucGrivo::ScaleSystem) {
        if (value) {
            if (min == AxisMin) {
                min = firstOfYear();
                notify(minProperty);
            }
            if (max == AxisMax) {
                max = lastOfYear();
                notify(maxProperty);
            }
        }
    } else if (value) {
        resetDateAxis(flag, min, max, unit, minProperty, maxProperty, unitProperty);
        const QString text = QStringLiteral("Impostazione non valida se 'MapStyle' = 0");
        if (isRunTime())
            throw grivo::Error(grivo::errors::DateAxisInMapMode, text);
        message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
    }
    notify(flagProperty);
}

bool ucGrivo::XAsDate() const { return d->xAsDate; }

void ucGrivo::setXAsDate(bool value)
{
    d->dateAxisPut(d->xAsDate, d->minX, d->maxX, d->unitX, "XAsDate", "MinX", "MaxX", "UnitX", value);
}

bool ucGrivo::YAsDate() const { return d->yAsDate; }

void ucGrivo::setYAsDate(bool value)
{
    d->dateAxisPut(d->yAsDate, d->minY, d->maxY, d->unitY, "YAsDate", "MinY", "MaxY", "UnitY", value);
}
