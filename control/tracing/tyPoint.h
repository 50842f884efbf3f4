#pragma once

#include "grivo_export.h"

#include <QObject>
#include <QVariant>

/// One point of the point collection: the coordinates exactly as the caller passed them
/// (a number, a date or a text) and its 1-based position. Created only by clsPoints.
class GRIVO_EXPORT tyPoint : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant x READ x WRITE setX)
    Q_PROPERTY(QVariant Y READ Y WRITE setY)
    Q_PROPERTY(int Index READ Index WRITE setIndex)

public:
    QVariant x() const { return m_x; }
    void setX(const QVariant &value) { m_x = value; }
    QVariant Y() const { return m_y; }
    void setY(const QVariant &value) { m_y = value; }
    int Index() const { return m_index; }
    void setIndex(int value) { m_index = value; }

private:
    friend class clsPoints;
    tyPoint(const QVariant &x, const QVariant &y, int index, QObject *parent)
        : QObject(parent), m_x(x), m_y(y), m_index(index) {}

    QVariant m_x;
    QVariant m_y;
    int m_index;
};
