// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "PropertyNotifier.h"

#include <QMetaMethod>
#include <QObject>

namespace grivo {

PropertyNotifier::PropertyNotifier(QObject *object, int firstProperty, Reader reader)
    : m_object(object)
    , m_firstProperty(firstProperty)
    , m_reader(std::move(reader))
{
}

void PropertyNotifier::publish()
{
    const QMetaObject *meta = m_object->metaObject();
    for (int i = m_firstProperty; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal())
            continue;
        const std::optional<QVariant> value = m_reader ? m_reader(property) : property.read(m_object);
        if (!value)
            continue;
        const auto published = m_published.find(i);
        if (published != m_published.end() && *published == *value)
            continue;
        const bool known = published != m_published.end();
        m_published.insert(i, *value);
        if (known)
            property.notifySignal().invoke(m_object, Qt::DirectConnection);
    }
}

} // namespace grivo
