// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/// \file
/// The store of a control's properties.

namespace grivo {

/**
 * The store in which a host keeps the properties of a control: named values with defaults.
 *
 * A value equal to its default is not stored, so the bag holds only what differs from the
 * defaults; numbers compare by value whatever their type (short 0 equals float 0.0), while
 * a bool is never equal to a number. Keys are compared without regard to case and keep the
 * spelling they were first stored with. Values are what the control's interface holds
 * (bool, short, int, float, double, QDateTime, QString, or empty) plus pictures (QPixmap, or
 * QImage as a file form loads them) and QFont.
 *
 * @code
 * grivo::PropertyBag bag;
 * map->WriteProperties(bag);
 * other->ReadProperties(bag);
 * @endcode
 */
class GRIVO_EXPORT PropertyBag
{
public:
    /// The stored value of key, or defaultValue when the key is not stored.
    QVariant read(const QString &key, const QVariant &defaultValue) const;
    /// Stores value under key, or removes the key when value equals defaultValue.
    void write(const QString &key, const QVariant &value, const QVariant &defaultValue);
    /// Stores value under key whatever its default, as a file form restores a store.
    void insert(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;   ///< The key is stored (in any case).
    /// True when key was last written with its default value, so its stored value went:
    /// a file form of the bag drops such a key instead of keeping an older value.
    bool writtenAtDefault(const QString &key) const;
    /// The stored keys, in the order they were first stored.
    QStringList keys() const;
    bool isEmpty() const { return m_entries.isEmpty(); }   ///< No key is stored.

    /// Equality as write() sees it: numbers by value, pictures by identity, fonts by
    /// attributes, everything else by type and value.
    static bool sameValue(const QVariant &a, const QVariant &b);
    /// A value of one of Qt's integer or floating-point types (a bool is not one).
    static bool isNumber(const QVariant &value);

private:
    struct Entry {
        QString key;
        QVariant value;
    };
    qsizetype indexOf(const QString &key) const;

    QList<Entry> m_entries;
    QStringList m_writtenAtDefault;
};

} // namespace grivo
