// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

class tyPoint;

/// An ordered, keyed set of points. Keys are unique and looked up without regard to case;
/// a point added without a key gets one built from its coordinates, "x:y" or "x:y,n".
///
/// Points are held compactly (a host may add a million of them): the coordinates sit in one
/// array, a default key is rebuilt from them when needed, and the tyPoint record of a point is
/// made only when someone asks for it with Item.
/// \code
///     clsPoints points;
///     points.Add(1500, 2310);              // key "1500:2310"
///     points.Add(1500, 2310);              // key "1500:2310,1"
///     points.Item(2)->setX(1600);          // the key stays "1500:2310,1"
/// \endcode
class clsPoints
{
public:
    /// The 32-bit hash of a case-folded key text. Only a test swaps it, to make keys collide.
    using KeyHash = quint32 (*)(QStringView foldedKey);

    explicit clsPoints(KeyHash keyHash = nullptr);
    ~clsPoints();
    clsPoints(const clsPoints &) = delete;
    clsPoints &operator=(const clsPoints &) = delete;

    /// Appends a point. Throws grivo::Error 457 for a key already present and 13 when a
    /// default key is needed and a coordinate is not a number.
    void Add(const QVariant &x, const QVariant &Y, const QString &Key = QString());
    /// Removes every point; records handed out by Item are deleted.
    void Clear();
    int Count() const;
    /// By 1-based position (a number; grivo::Error 9 outside 1..Count) or by key (a text;
    /// grivo::Error 5 when absent). The record is made on the first request and stays owned by
    /// the set, the same one for the same point, until Clear.
    tyPoint *Item(const QVariant &Index);
    /// The Index of the point with that key; grivo::Error 5 when absent.
    int Index(const QString &Key) const;

    /// The coordinates at a 1-based position as passed or last written through the record,
    /// without making a record; grivo::Error 9 outside 1..Count.
    QVariant xAt(int index) const;
    QVariant yAt(int index) const;
    /// Both coordinates at a 1-based position as doubles when both are plain numbers (what a
    /// conversion of xAt/yAt would give), so a trace reads them without any QVariant;
    /// nothing for dates, texts and other values, or outside 1..Count.
    std::optional<std::pair<double, double>> numbersAt(int index) const;
    /// The key of the point at a 1-based position.
    QString keyAt(int index) const;
    /// The default key of a coordinate pair before collisions are counted.
    static QString defaultKey(const QVariant &x, const QVariant &Y);

    /// Iteration over the records in insertion order (the classic NewEnum); records are made
    /// as the iteration reaches them.
    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = tyPoint *;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = tyPoint *;

        iterator() = default;
        tyPoint *operator*() const;
        iterator &operator++()
        {
            ++m_position;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++m_position;
            return before;
        }
        bool operator==(const iterator &other) const = default;

    private:
        friend class clsPoints;
        iterator(clsPoints *set, int position) : m_set(set), m_position(position) {}
        clsPoints *m_set = nullptr; // not owned
        int m_position = 0;         // 0-based
    };
    iterator begin();
    iterator end();

private:
    friend class tyPoint;
    enum class Axis { X, Y };
    QVariant coordinate(int position, Axis axis) const;
    void setCoordinate(int position, Axis axis, const QVariant &value);
    tyPoint *record(int position);

    struct Private;
    std::unique_ptr<Private> const d;
};
