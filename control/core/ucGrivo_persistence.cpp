// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The control's stored properties: a new control's values, and writing and reading them
// through the host's property bag.

#include "GrivoHost.h"
#include "PropertyBag.h"
#include "basConvert.h"
#include "ucGrivo_p.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <type_traits>

using grivo::PropertyBag;
namespace convert = grivo::convert;

namespace {

// The defaults of the keys the control stores, both for writing and for reading.
const QVariant IntegerZero = QVariant::fromValue<short>(0);
const QVariant IntegerTen = QVariant::fromValue<short>(10);
const QVariant SingleHundred = QVariant::fromValue<float>(100);

// What the interface's scalar types hold; anything else in the bag (a picture where a
// number belongs) is of the wrong type.
bool isInterfaceValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QString:
        return true;
    default:
        return PropertyBag::isNumber(value);
    }
}

/// Reads one key into field, converted to the field's type by the library's rules. A value
/// that cannot become that type leaves the field as it was: reading goes on with the next key.
template<typename T>
void readKey(const PropertyBag &bag, const QString &key, const QVariant &defaultValue, T &field)
{
    const QVariant value = bag.read(key, defaultValue);
    if (!isInterfaceValue(value))
        return;
    try {
        const QVariant converted = grivo::toDeclaredType(value, QMetaType::fromType<T>());
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(converted.value<T>()))
                return; // no Single field holds "not a number"
        }
        field = converted.value<T>();
    } catch (const grivo::Error &) {
        // intended: a value of the wrong type is skipped, never reported
    }
}

void readKey(const PropertyBag &bag, const QString &key, const QVariant &defaultValue, grivo::Variant &field)
{
    const QVariant value = bag.read(key, defaultValue);
    if (isInterfaceValue(value))
        field = grivo::Variant::fromQVariant(value);
}

// The serial of a day of the current year, from its text read as day/month/year.
float currentYearSerial(const QString &dayMonth)
{
    const auto date = convert::parseDayMonthYear(dayMonth + QString::number(QDate::currentDate().year()));
    return date ? float(convert::dateSerial(*date)) : 0.0f;
}

} // namespace

void ucGrivoPrivate::WriteProperties(PropertyBag &bag) const
{
    const auto write = [&bag](const char *key, const QVariant &value, const QVariant &defaultValue) {
        bag.write(QString::fromLatin1(key), value, defaultValue);
    };
    const auto single = [](float value) { return QVariant::fromValue(value); };
    const auto colour = [](quint32 value) { return QVariant::fromValue(qint32(value)); }; // colours are Longs
    const QFont ambientFont = host ? host->ambientFont() : QGuiApplication::font();

    write("AutoRedraw", autoRedraw, true);
    write("BaseStep", single(baseStep), single(30));
    write("ClipControls", clipControls, true);
    write("FlagExit", flagExit, false);
    write("Errore", Errore, QString());
    write("Delay", single(delay), single(0));
    write("BorderStyle", borderStyle, IntegerZero);
    write("Picture", picture, QPixmap());
    write("AutoSize", autoSize, false);
    write("DrawWidth", QVariant::fromValue(drawWidth), QVariant::fromValue<short>(1));
    write("Width", width, 9600);
    write("Height", height, 6200);
    write("Enabled", q->isEnabled(), true);
    write("CurrentX", single(currentX), IntegerZero);
    write("CurrentY", single(currentY), IntegerZero);
    write("Font", pic_main->surfaceFont(), ambientFont);
    write("Title", title, QString());
    write("EnableMenu", enableMenu, true);
    write("ViewPoints", viewPoints, false);
    write("ViewGrid", viewGrid, false);
    write("LeftScale", single(leftScale), single(480));
    write("TopScale", single(topScale), single(240));
    write("RightScale", single(rightScale), single(480));
    write("BottomScale", single(bottomScale), single(240));
    write("XAsDate", xAsDate, false);
    write("YAsDate", yAsDate, false);
    write("MinX", single(minX), IntegerZero);
    write("MaxX", single(maxX), SingleHundred);
    write("MinY", single(minY), IntegerZero);
    write("MaxY", single(maxY), SingleHundred);
    write("UnitX", unitX, IntegerTen);
    write("UnitY", unitY, IntegerTen);
    write("MapStyle", mapStyle, IntegerZero);
    write("BackColor", colour(backColor), 0xFFC0C0);
    write("ForeColor", colour(foreColor), 255);
    write("GridColor", colour(gridColor), 0);
    write("TitleColor", colour(titleColor), 0);
    write("TextColor", colour(textColor), 0);
    write("MouseValueX", mouseValueX.toQVariant(), IntegerZero);
    write("MouseValueY", mouseValueY.toQVariant(), IntegerZero);
    write("MouseScan", mouseScan, false);
}

void ucGrivoPrivate::ReadProperties(const PropertyBag &bag)
{
    const auto read = [&bag](const char *key, const QVariant &defaultValue, auto &field) {
        readKey(bag, QString::fromLatin1(key), defaultValue, field);
    };
    const auto single = [](float value) { return QVariant::fromValue(value); };

    // Stored as they come: no clamping of BaseStep or Delay here.
    read("AutoRedraw", true, autoRedraw);
    read("BaseStep", single(30), baseStep);
    read("ClipControls", true, clipControls);
    read("FlagExit", false, flagExit);
    read("Errore", QString(), Errore);
    read("Delay", single(0), delay);

    read("BorderStyle", IntegerZero, borderStyle);
    pic_main->setBorderStyle(int(std::int16_t(borderStyle)));
    borderStyle = pic_main->borderStyle();

    const QVariant storedPicture = bag.read(QStringLiteral("Picture"), QPixmap());
    if (storedPicture.typeId() == QMetaType::QPixmap)
        picture = storedPicture.value<QPixmap>();
    else if (storedPicture.typeId() == QMetaType::QImage)
        picture = QPixmap::fromImage(storedPicture.value<QImage>());
    pic_main->setAutoRedraw(autoRedraw);
    pic_main->setPicture(picture);

    read("AutoSize", false, autoSize);
    pic_main->setAutoSize(autoSize);
    Layout();

    read("DrawWidth", QVariant::fromValue<short>(1), drawWidth); // not validated here
    pic_main->setPenWidth(drawWidth);

    read("Width", 9600, width);
    read("Height", 6200, height);
    resizeBody(width, height);

    read("BackColor", 0xFFC0C0, backColor);
    read("ForeColor", 255, foreColor);
    read("GridColor", 0, gridColor);
    read("TextColor", 0, textColor);
    read("TitleColor", 0, titleColor);
    pic_main->setBackColor(convert::colorFromValue(backColor));
    pic_main->setForeColor(convert::colorFromValue(foreColor));
    pic_main->setFillColor(convert::colorFromValue(foreColor));

    read("CurrentX", IntegerZero, currentX);
    read("CurrentY", IntegerZero, currentY);

    const QFont ambientFont = host ? host->ambientFont() : QGuiApplication::font();
    const QVariant storedFont = bag.read(QStringLiteral("Font"), ambientFont);
    if (storedFont.typeId() == QMetaType::QFont)
        q->setFont(storedFont.value<QFont>()); // the font change gives the surface the font and notifies

    read("Title", QString(), title);
    read("ViewPoints", false, viewPoints);
    read("ViewGrid", false, viewGrid);
    read("EnableMenu", true, enableMenu);
    read("MapStyle", IntegerZero, mapStyle);
    read("LeftScale", single(480), leftScale);
    read("TopScale", single(240), topScale);
    read("RightScale", single(480), rightScale);
    read("BottomScale", single(240), bottomScale);
    read("XAsDate", false, xAsDate);
    read("YAsDate", false, yAsDate);
    read("MinX", IntegerZero, minX);
    read("MaxX", SingleHundred, maxX);
    read("MinY", IntegerZero, minY);
    read("MaxY", SingleHundred, maxY);
    read("UnitX", IntegerTen, unitX);
    read("UnitY", IntegerTen, unitY);

    // A date axis still on the number defaults spans the current year.
    if (mapStyle == ucGrivo::ScaleSystem) {
        const auto currentYear = [](bool asDate, float &min, float &max) {
            if (!asDate)
                return;
            if (min == 0)
                min = currentYearSerial(QStringLiteral("01/01/"));
            if (max == 100)
                max = currentYearSerial(QStringLiteral("31/12/"));
        };
        currentYear(xAsDate, minX, maxX);
        currentYear(yAsDate, minY, maxY);
    }

    read("MouseScan", false, mouseScan);
    read("MouseValueX", IntegerZero, mouseValueX);
    read("MouseValueY", IntegerZero, mouseValueY);

    bool enabled = q->isEnabled();
    read("Enabled", true, enabled);
    q->setEnabled(enabled);

    ensureRunTimeSetup();
    publishChanges();
}

// --- The control's members ----------------------------------------------------------------------

void ucGrivo::InitProperties()
{
    d->Initialise();
    d->publishChanges();
}

void ucGrivo::ReadProperties(const grivo::PropertyBag &bag)
{
    d->ReadProperties(bag);
}

void ucGrivo::WriteProperties(grivo::PropertyBag &bag) const
{
    d->WriteProperties(bag);
}
