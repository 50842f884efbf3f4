// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// Late binding: the dispatch identifiers of the control's members, and calls by identifier
// with the values a late-bound caller passes (numbers, texts, dates, empty).

#include "GrivoVariant.h"
#include "basConvert.h"
#include "tyPoint.h"
#include "ucGrivo.h"
#include "ucGrivo_p.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <array>
#include <cmath>
#include <limits>

namespace convert = grivo::convert;

namespace {

grivo::Error notSupported()
{
    return grivo::Error(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto"));
}

grivo::Error readOnly()
{
    return grivo::Error(383, QStringLiteral("Impossibile impostare una proprietà di sola lettura"));
}

grivo::Error wrongArguments()
{
    return grivo::Error(450, QStringLiteral("Numero di argomenti errato o assegnazione di proprietà non valida"));
}

bool toBoolean(const grivo::Variant &value)
{
    if (value.isString()) {
        const QString text = convert::trimBlanks(value.string());
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return convert::toDouble(value) != 0;
}

float toSingle(double value)
{
    if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<float>::max()))
        throw grivo::Error::overflow();
    return float(value);
}

quint32 toColour(double value)
{
    // A colour comes as a Long (system colours are negative) or as its unsigned value.
    const double whole = convert::roundHalfEven(value);
    if (!(whole >= double(std::numeric_limits<qint32>::min()) && whole <= double(std::numeric_limits<quint32>::max())))
        throw grivo::Error::overflow();
    return whole < 0 ? quint32(qint32(whole)) : quint32(whole);
}

} // namespace

QVariant grivo::toDeclaredType(const QVariant &argument, QMetaType type)
{
    if (type == QMetaType::fromType<QVariant>() || argument.metaType() == type)
        return argument;
    const grivo::Variant value = grivo::Variant::fromQVariant(argument);
    switch (type.id()) {
    case QMetaType::Bool:
        return toBoolean(value);
    case QMetaType::Short:
        return QVariant::fromValue(convert::toInteger(convert::toDouble(value)));
    case QMetaType::Int:
        return QVariant::fromValue(int(convert::toLong(convert::toDouble(value))));
    case QMetaType::UInt:
        return QVariant::fromValue(uint(toColour(convert::toDouble(value))));
    case QMetaType::Float:
        return QVariant::fromValue(toSingle(convert::toDouble(value)));
    case QMetaType::Double:
        return convert::toDouble(value);
    case QMetaType::QString:
        return convert::text(value);
    default:
        break;
    }
    if (type.flags() & QMetaType::IsEnumeration) {
        // The enumerations are Longs: a number that names no item is stored all the same.
        QVariant converted = QVariant::fromValue(int(convert::toLong(convert::toDouble(value))));
        if (converted.convert(type))
            return converted;
    }
    QVariant converted = argument;
    if (converted.metaType() != type && !converted.convert(type))
        throw grivo::Error::typeMismatch();
    return converted;
}

namespace {

using grivo::toDeclaredType;

// The type a property has for a late-bound caller: its Qt type unless the class lists it
// among the Singles or Integers it declares wider for Qt's tools.
QMetaType libraryTypeOf(const QMetaObject *meta, const QMetaProperty &property)
{
    const auto listed = [&](const char *kind) {
        const int info = meta->indexOfClassInfo(kind);
        return info >= 0
            && QByteArray(meta->classInfo(info).value()).split(',').contains(QByteArray(property.name()));
    };
    if (listed("Single"))
        return QMetaType::fromType<float>();
    if (listed("Integer"))
        return QMetaType::fromType<short>();
    return property.metaType();
}

QVariant invokeMethod(QObject *target, const QMetaMethod &method, const QVariantList &arguments)
{
    QVariantList converted;
    std::array<QGenericArgument, 10> generic{};
    for (int p = 0; p < method.parameterCount(); ++p)
        converted.append(toDeclaredType(arguments.at(p), method.parameterMetaType(p)));
    for (int p = 0; p < method.parameterCount(); ++p) {
        const QMetaType type = method.parameterMetaType(p);
        generic[p] = QGenericArgument(type.name(), type == QMetaType::fromType<QVariant>()
                                                       ? static_cast<const void *>(&converted[p])
                                                       : converted[p].constData());
    }
    QVariant result;
    QGenericReturnArgument returned;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.id() != QMetaType::Void) {
        if (!returnType.isValid())
            throw notSupported(); // a result type the meta-object system cannot hold
        result = QVariant(returnType);
        returned = QGenericReturnArgument(returnType.name(), result.data());
    }
    if (!method.invoke(target, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                       generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
        throw notSupported();
    return result;
}

} // namespace

const QList<ucGrivo::DispatchEntry> &ucGrivo::dispatchTable()
{
    static const QList<DispatchEntry> table = {
        {0x60030031, "EditScaleSetting"}, {0x60030053, "Disegna"},      {0x60030054, "DisegnaTracciato"},
        {0x60030055, "Clear"},            {0x68030028, "AutoRedraw"},   {0x68030027, "AutoSize"},
        {0x68030026, "BaseStep"},         {0x68030025, "BorderStyle"},  {0x68030024, "Delay"},
        {0x68030023, "DrawWidth"},        {0x68030022, "FlagExit"},     {0x68030021, "Errore"},
        {0x68030020, "Picture"},          {0x6803001f, "Width"},        {0x6803001e, "Height"},
        {-552, "About"},                  {0x6803001d, "BackColor"},    {0x6803001c, "Enabled"},
        {0x6803001b, "ForeColor"},        {0x6803001a, "hDC"},          {0x68030019, "hwnd"},
        {0x68030018, "CurrentX"},         {0x68030017, "CurrentY"},     {-512, "Font"},
        {0x6003005c, "TextHeight"},       {0x6003005d, "TextWidth"},    {0x68030016, "Title"},
        {0x68030015, "Tracciato"},        {0x68030014, "EnableMenu"},   {0x6003005f, "DrawLine"},
        {0x68030013, "ViewPoints"},       {0x60030060, "Point_Add"},    {0x60030061, "Point_Item"},
        {0x60030062, "Point_Index"},      {0x60030063, "Point_Count"},  {0x60030064, "Point_Clear"},
        {0x68030012, "MinX"},             {0x68030011, "MaxX"},         {0x68030010, "MinY"},
        {0x6803000f, "MaxY"},             {0x6803000e, "ViewGrid"},     {0x60030068, "SetScaleUnit"},
        {0x6803000d, "LeftScale"},        {0x6803000c, "TopScale"},     {0x6803000b, "RightScale"},
        {0x6803000a, "BottomScale"},      {0x68030009, "UnitX"},        {0x68030008, "UnitY"},
        {0x68030007, "MapStyle"},         {0x68030006, "GridColor"},    {0x68030005, "MouseValueX"},
        {0x68030004, "MouseValueY"},      {0x68030003, "MouseScan"},    {0x68030002, "XAsDate"},
        {0x68030001, "YAsDate"},          {0x68030000, "ClipControls"}, {0x600300a4, "PrintText"},
        {0x6803006a, "TitleColor"},       {0x68030069, "TextColor"},
    };
    return table;
}

QVariant ucGrivo::invokeDispatch(int dispatchId, const QVariantList &arguments)
{
    const auto &table = dispatchTable();
    const auto entry = std::find_if(table.begin(), table.end(), [dispatchId](const DispatchEntry &e) { return e.id == dispatchId; });
    if (entry == table.end())
        throw notSupported();

    const QMetaObject *meta = metaObject();
    const int propertyIndex = meta->indexOfProperty(entry->member);
    if (propertyIndex >= 0) {
        const QMetaProperty property = meta->property(propertyIndex);
        const QMetaType type = libraryTypeOf(meta, property);
        if (arguments.isEmpty())
            return toDeclaredType(property.read(this), type);
        if (!property.isWritable())
            throw readOnly();
        if (arguments.size() != 1)
            throw wrongArguments();
        if (!property.write(this, toDeclaredType(arguments.first(), type)))
            throw grivo::Error::typeMismatch();
        return QVariant();
    }

    // Members with optional parameters have one meta-method per number of arguments.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Method && method.name() == entry->member
            && method.parameterCount() == arguments.size())
            return invokeMethod(this, method, arguments);
    }
    throw wrongArguments();
}
