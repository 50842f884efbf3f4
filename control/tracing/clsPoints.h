#pragma once

#include "grivo_export.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class tyPoint;

/// An ordered, keyed set of points. Keys are unique and looked up without regard to case;
/// a point added without a key gets one built from its coordinates, "x:y" or "x:y,n".
class GRIVO_EXPORT clsPoints
{
public:
    clsPoints();
    ~clsPoints();
    clsPoints(const clsPoints &) = delete;
    clsPoints &operator=(const clsPoints &) = delete;

    /// Appends a point. Throws grivo::Error 457 for a key already present and 13 when a
    /// default key is needed and a coordinate is not a number.
    void Add(const QVariant &x, const QVariant &Y, const QString &Key = QString());
    void Clear();
    int Count() const;
    /// By 1-based position (a number; grivo::Error 9 outside 1..Count) or by key (a text;
    /// grivo::Error 5 when absent). The point stays owned by the set.
    tyPoint *Item(const QVariant &Index) const;
    /// The Index of the point with that key; grivo::Error 5 when absent.
    int Index(const QString &Key) const;

    /// The key of the point at a 1-based position.
    QString keyAt(int index) const;
    /// The default key of a coordinate pair before collisions are counted.
    static QString defaultKey(const QVariant &x, const QVariant &Y);

    // Iteration in insertion order (the classic NewEnum).
    QList<tyPoint *>::const_iterator begin() const;
    QList<tyPoint *>::const_iterator end() const;

private:
    bool ExistsInCollection(const QString &key) const;

    QList<tyPoint *> m_items;                // owned
    QList<QString> m_keys;                   // as given, in insertion order
    QHash<QString, int> m_positionByKey;     // case-folded key -> 0-based position
};
