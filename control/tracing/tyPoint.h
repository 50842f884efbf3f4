// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QObject>
#include <QVariant>

class clsPoints;

/// One point of the point collection: the coordinates exactly as the caller passed them
/// (a number, a date or a text) and its 1-based position. Made only by clsPoints, on request;
/// the coordinates live in the set, so what is written here is what the set's readers see.
class GRIVO_EXPORT tyPoint : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant x READ x WRITE setX)
    Q_PROPERTY(QVariant Y READ Y WRITE setY)
    Q_PROPERTY(int Index READ Index WRITE setIndex)

public:
    ~tyPoint() override;

    QVariant x() const;
    void setX(const QVariant &value);
    QVariant Y() const;
    void setY(const QVariant &value);
    int Index() const { return m_index; }
    void setIndex(int value) { m_index = value; }

private:
    friend class clsPoints;
    tyPoint(clsPoints *set, int position);

    clsPoints *const m_set; // not owned: the set owns this record and deletes it before itself
    const int m_position;   // 0-based
    int m_index;
};
