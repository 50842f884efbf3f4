// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the change notifications of an object's properties.

#include <QHash>
#include <QMetaProperty>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;

namespace grivo {

/// Emits the NOTIFY signal of each property whose value changed since the last publish(),
/// and only of those. The first publish() learns the values without emitting anything.
///
/// \code
/// grivo::PropertyNotifier notifier(control, ucGrivo::staticMetaObject.propertyOffset());
/// notifier.publish(); // after a put, or after anything that may change read-only state
/// \endcode
class PropertyNotifier
{
public:
    /// The value to compare for a property, or nothing to leave the property out; the
    /// default reads the property.
    using Reader = std::function<std::optional<QVariant>(const QMetaProperty &property)>;

    /// object is not owned and must outlive the notifier; properties from firstProperty on
    /// (in the object's meta-object) are watched.
    PropertyNotifier(QObject *object, int firstProperty, Reader reader = {});

    void publish();

private:
    QObject *m_object;        // not owned
    int m_firstProperty;
    Reader m_reader;
    QHash<int, QVariant> m_published; // property index -> value last notified
};

} // namespace grivo
