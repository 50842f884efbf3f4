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
// The keys whose value is no member of the stored values, written and read on their own.
enum class Special { Picture, Enabled, Font };
using Member = std::variant<bool StoredValues::*, short StoredValues::*, int StoredValues::*, float StoredValues::*,
                            Colour, QString StoredValues::*, grivo::Variant StoredValues::*, Special>;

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
    {"LeftScale", &StoredValues::leftScale}, {"TopScale", &StoredValues::topScale},
    {"RightScale", &StoredValues::rightScale}, {"BottomScale", &StoredValues::bottomScale},
    {"XAsDate", &StoredValues::xAsDate}, {"YAsDate", &StoredValues::yAsDate},
    {"MinX", &StoredValues::minX}, {"MaxX", &StoredValues::maxX},
    {"MinY", &StoredValues::minY}, {"MaxY", &StoredValues::maxY},
    {"UnitX", &StoredValues::unitX}, {"UnitY", &StoredValues::unitY},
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

// A member's value as the bag stores it.
template<typename T>
QVariant storedValue(const StoredValues &values, T StoredValues::*member)
{
    return QVariant::fromValue(values.*member);
}
QVariant storedValue(const StoredValues &values, Colour colour)
{
    return QVariant::fromValue(qint32(values.*colour.member));
}
QVariant storedValue(const StoredValues &values, grivo::Variant StoredValues::*member)
{
    return (values.*member).toQVariant();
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
                if constexpr (std::is_same_v<decltype(member), Special>) {
                    Q_UNREACHABLE();
                } else if constexpr (std::is_same_v<decltype(member), Colour>) {
                    readKey(bag, QString::fromLatin1(key), storedValue(initialValues(), member), values.*member.member);
                } else {
                    readKey(bag, QString::fromLatin1(key), storedValue(initialValues(), member), values.*member);
                }
            },
            entry.member);
    }
}

// The serial of a day of the current year, from its text read as day/month/year.
float currentYearSerial(const QString &dayMonth)
{
    const auto date = convert::parseDayMonthYear(dayMonth + QString::number(QDate::currentDate().year()));
    return date ? float(convert::dateSerial(*date)) : 0.0f;
}

// A date axis still on the number defaults spans the current year.
void spanCurrentYear(bool asDate, float &min, float &max)
{
    if (!asDate)
        return;
    if (min == StoredValues::AxisMin)
        min = currentYearSerial(QStringLiteral("01/01/"));
    if (max == StoredValues::AxisMax)
        max = currentYearSerial(QStringLiteral("31/12/"));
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
        spanCurrentYear(xAsDate, minX, maxX);
        spanCurrentYear(yAsDate, minY, maxY);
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
