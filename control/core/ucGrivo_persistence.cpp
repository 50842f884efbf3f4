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
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

using grivo::PropertyBag;
namespace convert = grivo::convert;

namespace {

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

// A colour is stored as a Long.
struct Colour {
    quint32 StoredValues::*member;
};
// A field of a record among the stored values (an axis, the margins).
template<typename Record, typename T>
struct InRecord {
    Record StoredValues::*record;
    T Record::*field;
};
using AxisFloat = InRecord<grivo::AxisSettings, float>;
using AxisInt = InRecord<grivo::AxisSettings, int>;
using AxisBool = InRecord<grivo::AxisSettings, bool>;
using Margin = InRecord<grivo::ScaleMargins, float>;
// The keys whose value is no member of the stored values, written and read on their own.
enum class Special { Picture, Enabled, Font };
using Member = std::variant<bool StoredValues::*, short StoredValues::*, int StoredValues::*, float StoredValues::*,
                            Colour, QString StoredValues::*, grivo::Variant StoredValues::*, AxisFloat, AxisInt,
                            AxisBool, Margin, Special>;

struct StoredKey {
    const char *key;
    Member member;
};

// Every key the control stores, in the order it writes them, with the member that holds its
// value. A key's default is its member's value in a new control (StoredValues), and the
// member's type decides the type it is stored as.
const StoredKey StoredKeys[] = {
    {"AutoRedraw", &StoredValues::autoRedraw}, {"BaseStep", &StoredValues::baseStep},
    {"ClipControls", &StoredValues::clipControls}, {"FlagExit", &StoredValues::flagExit},
    {"Errore", &StoredValues::Errore}, {"Delay", &StoredValues::delay},
    {"BorderStyle", &StoredValues::borderStyle}, {"Picture", Special::Picture},
    {"AutoSize", &StoredValues::autoSize}, {"DrawWidth", &StoredValues::drawWidth},
    {"Width", &StoredValues::width}, {"Height", &StoredValues::height},
    {"Enabled", Special::Enabled}, {"CurrentX", &StoredValues::currentX},
    {"CurrentY", &StoredValues::currentY}, {"Font", Special::Font},
    {"Title", &StoredValues::title}, {"EnableMenu", &StoredValues::enableMenu},
    {"ViewPoints", &StoredValues::viewPoints}, {"ViewGrid", &StoredValues::viewGrid},
    {"LeftScale", Margin{&StoredValues::margins, &grivo::ScaleMargins::left}},
    {"TopScale", Margin{&StoredValues::margins, &grivo::ScaleMargins::top}},
    {"RightScale", Margin{&StoredValues::margins, &grivo::ScaleMargins::right}},
    {"BottomScale", Margin{&StoredValues::margins, &grivo::ScaleMargins::bottom}},
    {"XAsDate", AxisBool{&StoredValues::axisX, &grivo::AxisSettings::asDate}},
    {"YAsDate", AxisBool{&StoredValues::axisY, &grivo::AxisSettings::asDate}},
    {"MinX", AxisFloat{&StoredValues::axisX, &grivo::AxisSettings::min}},
    {"MaxX", AxisFloat{&StoredValues::axisX, &grivo::AxisSettings::max}},
    {"MinY", AxisFloat{&StoredValues::axisY, &grivo::AxisSettings::min}},
    {"MaxY", AxisFloat{&StoredValues::axisY, &grivo::AxisSettings::max}},
    {"UnitX", AxisInt{&StoredValues::axisX, &grivo::AxisSettings::unit}},
    {"UnitY", AxisInt{&StoredValues::axisY, &grivo::AxisSettings::unit}},
    {"MapStyle", &StoredValues::mapStyle}, {"BackColor", Colour{&StoredValues::backColor}},
    {"ForeColor", Colour{&StoredValues::foreColor}}, {"GridColor", Colour{&StoredValues::gridColor}},
    {"TitleColor", Colour{&StoredValues::titleColor}}, {"TextColor", Colour{&StoredValues::textColor}},
    {"MouseValueX", &StoredValues::mouseValueX}, {"MouseValueY", &StoredValues::mouseValueY},
    {"MouseScan", &StoredValues::mouseScan},
};

// A new control's values: the defaults of every key.
const StoredValues &initialValues()
{
    static const StoredValues initial; // made at first use, when pictures can be made
    return initial;
}

// The field a member names in values.
template<typename Values, typename T>
auto &fieldOf(Values &values, T StoredValues::*member)
{
    return values.*member;
}
template<typename Values>
auto &fieldOf(Values &values, Colour colour)
{
    return values.*colour.member;
}
template<typename Values, typename Record, typename T>
auto &fieldOf(Values &values, InRecord<Record, T> member)
{
    return values.*member.record.*member.field;
}

// A member's value as the bag stores it: a colour as a Long.
template<typename M>
QVariant storedValue(const StoredValues &values, M member)
{
    const auto &field = fieldOf(values, member);
    if constexpr (std::is_same_v<M, Colour>)
        return QVariant::fromValue(qint32(field));
    else if constexpr (std::is_same_v<std::decay_t<decltype(field)>, grivo::Variant>)
        return field.toQVariant();
    else
        return QVariant::fromValue(field);
}

const StoredKey &storedKey(const char *key)
{
    const auto found = std::find_if(std::begin(StoredKeys), std::end(StoredKeys),
                                    [key](const StoredKey &entry) { return qstrcmp(entry.key, key) == 0; });
    Q_ASSERT(found != std::end(StoredKeys)); // only the table's own keys are asked for
    return *found;
}

/// Reads each key into its member, with the key's default; keys with no member are not for this.
void readStored(const PropertyBag &bag, std::initializer_list<const char *> keys, StoredValues &values)
{
    for (const char *key : keys) {
        const StoredKey &entry = storedKey(key);
        std::visit(
            [&]([[maybe_unused]] auto member) {
                if constexpr (std::is_same_v<decltype(member), Special>)
                    Q_UNREACHABLE();
                else
                    readKey(bag, QString::fromLatin1(key), storedValue(initialValues(), member), fieldOf(values, member));
            },
            entry.member);
    }
}

} // namespace

void ucGrivoPrivate::WriteProperties(PropertyBag &bag) const
{
    const QFont ambientFont = host ? host->ambientFont() : QGuiApplication::font();
    for (const StoredKey &entry : StoredKeys) {
        const QString key = QString::fromLatin1(entry.key);
        if (const auto *special = std::get_if<Special>(&entry.member)) {
            switch (*special) {
            case Special::Picture: bag.write(key, picture, QPixmap()); break;
            case Special::Enabled: bag.write(key, q->isEnabled(), true); break;
            case Special::Font: bag.write(key, pic_main->surfaceFont(), ambientFont); break;
            }
            continue;
        }
        std::visit(
            [&]([[maybe_unused]] auto member) {
                if constexpr (!std::is_same_v<decltype(member), Special>)
                    bag.write(key, storedValue(*this, member), storedValue(initialValues(), member));
            },
            entry.member);
    }
}

void ucGrivoPrivate::ReadProperties(const PropertyBag &bag)
{
    const auto read = [&bag, this](std::initializer_list<const char *> keys) { readStored(bag, keys, *this); };

    // Stored as they come: no clamping of BaseStep or Delay here.
    read({"AutoRedraw", "BaseStep", "ClipControls", "FlagExit", "Errore", "Delay", "BorderStyle"});
    pic_main->setBorderStyle(int(std::int16_t(borderStyle)));
    borderStyle = pic_main->borderStyle();

    const QVariant storedPicture = bag.read(QStringLiteral("Picture"), QPixmap());
    if (storedPicture.typeId() == QMetaType::QPixmap)
        picture = storedPicture.value<QPixmap>();
    else if (storedPicture.typeId() == QMetaType::QImage)
        picture = QPixmap::fromImage(storedPicture.value<QImage>());
    pic_main->setAutoRedraw(autoRedraw);
    pic_main->setPicture(picture);

    read({"AutoSize"});
    pic_main->setAutoSize(autoSize);
    Layout();

    read({"DrawWidth"}); // not validated here
    pic_main->setPenWidth(drawWidth);

    read({"Width", "Height"});
    resizeBody(width, height);

    read({"BackColor", "ForeColor", "GridColor", "TextColor", "TitleColor"});
    pic_main->setBackColor(convert::colorFromValue(backColor));
    pic_main->setForeColor(convert::colorFromValue(foreColor));
    pic_main->setFillColor(convert::colorFromValue(foreColor));

    read({"CurrentX", "CurrentY"});

    const QFont ambientFont = host ? host->ambientFont() : QGuiApplication::font();
    const QVariant storedFont = bag.read(QStringLiteral("Font"), ambientFont);
    if (storedFont.typeId() == QMetaType::QFont)
        q->setFont(storedFont.value<QFont>()); // the font change gives the surface the font and notifies

    read({"Title", "ViewPoints", "ViewGrid", "EnableMenu", "MapStyle", "LeftScale", "TopScale", "RightScale",
          "BottomScale", "XAsDate", "YAsDate", "MinX", "MaxX", "MinY", "MaxY", "UnitX", "UnitY"});
    if (mapStyle == ucGrivo::ScaleSystem) {
        axisX.spanCurrentYear();
        axisY.spanCurrentYear();
    }

    read({"MouseScan", "MouseValueX", "MouseValueY"});

    bool enabled = q->isEnabled();
    readKey(bag, QStringLiteral("Enabled"), true, enabled);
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
