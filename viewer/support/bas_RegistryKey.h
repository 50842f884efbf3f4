// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/SettingsStore.h>

#include <QString>
#include <QVariant>

/// Reading and writing one value of the settings store by root, key path, sub-key path and
/// value name. Failures never reach the user: readers fall back to their default or to an
/// empty text, writers return false and leave a line in the error log.
namespace bas_RegistryKey {

using Root = grivo::SettingsStore::Root;

/// The value as its stored kind gives it: a QString (text; expandable text with its %NAME%
/// references expanded), a QByteArray, a qint32, a QStringList, or 0 for a value of kind none.
/// kind asks for a kind and comes back as the stored one. A missing key or value, an empty
/// text and raw bytes or multi-text of length 1 give defaultValue; no root or key path an
/// empty QVariant; a store that cannot be read an empty text.
QVariant ReadRegistryValue(Root root, const QString &keyPath, const QString &subKeyPath, const QString &valueName,
                           qint32 &kind, const QVariant &defaultValue);

/// Stores value as kind, creating the key when needed. False (and a log line) when the key
/// cannot be created or opened, or the value, of whatever kind, cannot be saved.
bool WriteRegistryValue(Root root, const QString &keyPath, const QString &subKeyPath, const QString &valueName,
                        qint32 kind, const QVariant &value);

} // namespace bas_RegistryKey
