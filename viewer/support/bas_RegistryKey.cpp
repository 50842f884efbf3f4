// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "bas_RegistryKey.h"

#include "bas_LogError.h"

#include <QRegularExpression>

namespace bas_RegistryKey {

namespace {
using grivo::SettingsStore;

// %NAME% becomes the variable's value; an unknown name stays as written.
QString expanded(const QString &text)
{
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString result;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QByteArray name = match.captured(1).toLocal8Bit();
        result += text.mid(from, match.capturedStart() - from);
        result += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : match.captured();
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

QString quotedPath(const QString &path)
{
    return QStringLiteral("''") + path + QStringLiteral("''");
}
} // namespace

QVariant ReadRegistryValue(Root root, const QString &keyPath, const QString &subKeyPath, const QString &valueName,
                           qint32 &kind, const QVariant &defaultValue)
{
    if (root == SettingsStore::NoRoot || keyPath.isEmpty())
        return QVariant();
    SettingsStore::Status status = SettingsStore::Ok;
    const auto stored = SettingsStore::value(root, SettingsStore::join(keyPath, subKeyPath), valueName, &status);
    if (status == SettingsStore::NotFound)
        return defaultValue;
    if (status != SettingsStore::Ok)
        return QString();
    if (!stored)
        return defaultValue;
    kind = stored->kind;
    switch (stored->kind) {
    case SettingsStore::None:
        return 0;
    case SettingsStore::Text:
    case SettingsStore::ExpandableText: {
        const QString text = stored->data.toString();
        if (text.isEmpty())
            return defaultValue;
        return stored->kind == SettingsStore::Text ? text : expanded(text);
    }
    case SettingsStore::RawBytes: {
        const QByteArray bytes = stored->data.toByteArray();
        return bytes.size() == 1 ? defaultValue : QVariant(bytes);
    }
    case SettingsStore::Number:
        return stored->data.toInt();
    case SettingsStore::MultiText: {
        // An empty list is the lone terminating NUL: length 1.
        const QStringList texts = stored->data.toStringList();
        return texts.isEmpty() ? defaultValue : QVariant(texts);
    }
    }
    return defaultValue;
}

bool WriteRegistryValue(Root root, const QString &keyPath, const QString &subKeyPath, const QString &valueName,
                        qint32 kind, const QVariant &value)
{
    if (root == SettingsStore::NoRoot || keyPath.isEmpty())
        return false;
    const QString path = SettingsStore::join(keyPath, subKeyPath);
    const QString source = QStringLiteral("Call SaveRegValue");
    if (const SettingsStore::Status status = SettingsStore::createKey(root, path); status != SettingsStore::Ok) {
        const QString step = status == SettingsStore::AccessDenied ? QStringLiteral("create") : QStringLiteral("open");
        bas_LogError::LogError(source,
                               QStringLiteral("Trying to %1 the Registry key %2 failure.").arg(step, quotedPath(path)),
                               status);
        return false;
    }
    const SettingsStore::Status status = SettingsStore::setValue(root, path, valueName, {SettingsStore::Kind(kind), value});
    if (status != SettingsStore::Ok) {
        bas_LogError::LogError(source,
                               QStringLiteral("Trying to save the Registry value %1 failure.")
                                   .arg(quotedPath(path + QLatin1Char('\\') + valueName)),
                               status);
        return false;
    }
    return true;
}

} // namespace bas_RegistryKey
