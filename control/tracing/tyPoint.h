// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QObject>
#include <QVariant>

class clsPoints;

/// \file
/// One point of the control's point collection.

/**
 * One point of the point collection: the coordinates exactly as the caller passed them
 * (a number, a date or a text) and its 1-based position. Made only by the collection, on request
 * (ucGrivo::Point_Item()); the coordinates live in the collection, so what is written here is
 * what the next trace draws.
 *
 * @code
 * tyPoint *first = map->Point_Item(1);
 * first->setY(first->Y().toDouble() + 150);   // 150 twips lower at the next Disegna()
 * @endcode
 */
class GRIVO_EXPORT tyPoint : public QObject
{
    Q_OBJECT
    /// The first coordinate, as passed: twips in map mode, a value of the X axis on a chart.
    Q_PROPERTY(QVariant x READ x WRITE setX)
    /// The second coordinate, as passed: twips in map mode, a value of the Y axis on a chart.
    Q_PROPERTY(QVariant Y READ Y WRITE setY)
    /// The number ucGrivo::Point_Index() answers for the point: its 1-based position until set.
    Q_PROPERTY(int Index READ Index WRITE setIndex)

public:
    ~tyPoint() override;

    QVariant x() const;                 ///< \copybrief x
    /// Replaces the coordinate, unchecked against the axes; the point keeps its key.
    void setX(const QVariant &value);
    QVariant Y() const;                 ///< \copybrief Y
    void setY(const QVariant &value);   ///< As setX().
    int Index() const { return m_index; }           ///< \copybrief Index
    void setIndex(int value) { m_index = value; }   ///< Any number; the position stays.

private:
    friend class clsPoints;
    tyPoint(clsPoints *set, int position);

    clsPoints *const m_set; // not owned: the set owns this record and deletes it before itself
    const int m_position;   // 0-based
    int m_index;
};
