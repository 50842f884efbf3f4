// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QString>
#include <QVariant>

#include <optional>

/// \file
/// A settings store with the shape of the classic registry.

namespace grivo {

/// A small hierarchical settings store with the shape of the classic registry: four roots,
/// each holding keys named by backslash-separated paths ("Software\\Corvena - Italia\\Installed",
/// compared without regard to case), each key holding named values that keep their kind.
///
/// Every root is one JSON file. The machine-wide roots (classes, local machine, users) live in
/// one folder fixed when the library is built (GRIVO_MACHINE_SETTINGS_DIR, /etc/xdg/Grivo by
/// default), whatever XDG_CONFIG_DIRS says, and are written with modes that let every user read
/// them whatever the writer's umask; the current user's root lives in the user's configuration
/// folder. An environment variable moves each root to
/// another file: GRIVO_SETTINGS_CLASSES_ROOT, GRIVO_SETTINGS_CURRENT_USER,
/// GRIVO_SETTINGS_LOCAL_MACHINE, GRIVO_SETTINGS_USERS. A write takes a lock file beside the
/// store (its name + ".lock") and replaces the store atomically, so concurrent writers lose
/// nothing and a reader never sees a half-written file. A reader that finds no store while
/// that lock is held waits (two seconds at most) for the new one, so a replace that leaves a
/// moment without the file never reads as a missing value. Only a regular file of at most 16 MiB
/// is read as a store: a device, a FIFO or a folder in its place is damaged, and never read.
///
/// \code
/// using grivo::SettingsStore;
/// SettingsStore::createKey(SettingsStore::LocalMachine, QStringLiteral("Software\\Corvena - Italia"));
/// SettingsStore::setValue(SettingsStore::LocalMachine, QStringLiteral("Software\\Corvena - Italia"),
///                         QStringLiteral("Installed"), {SettingsStore::Text, QStringLiteral("1")});
/// \endcode
class GRIVO_EXPORT SettingsStore
{
public:
    /// The registry's own root handles; 0 names no root.
    enum Root : quint32 {
        NoRoot = 0,                 ///< No root.
        ClassesRoot = 0x80000000u,  ///< Registered classes; machine-wide (classes.json).
        CurrentUser = 0x80000001u,  ///< The user's own settings (user.json).
        LocalMachine = 0x80000002u, ///< The machine's settings (machine.json).
        Users = 0x80000003u,        ///< Every user's settings; machine-wide (users.json).
    };

    /// The registry's own type numbers.
    enum Kind : qint32 {
        None = 0,           ///< No data.
        Text = 1,           ///< A text.
        ExpandableText = 2, ///< A text that names environment variables, kept unexpanded.
        RawBytes = 3,       ///< Bytes.
        Number = 4,         ///< A 32-bit number.
        MultiText = 7       ///< A list of texts.
    };

    /// Outcomes, numbered as the registry numbers them, so logs read the same.
    enum Status : qint32 {
        Ok = 0,            ///< Done.
        NotFound = 2,      ///< the key does not exist
        AccessDenied = 5,  ///< the store cannot be written (or its lock taken)
        Damaged = 1009,    ///< the store's file is not a store: no store's text, not a regular file, or
                           ///< over 16 MiB (a file of no bytes is an empty store); a warning says which
                           ///< file and why
    };

    /// A value and its kind. data holds a QString (Text, ExpandableText, unexpanded), a
    /// QByteArray (RawBytes), a qint32 (Number), a QStringList (MultiText) or nothing (None).
    struct Value {
        Kind kind = None;   ///< What data holds.
        QVariant data;      ///< The data, of the type kind names.
    };

    /// The file that holds root; empty for NoRoot or an unknown root.
    static QString fileOf(Root root);
    /// key and sub joined with a backslash when sub is not empty.
    static QString join(const QString &key, const QString &sub);

    /// Ok when the key exists (also as the parent of a stored key), NotFound when it does not,
    /// Damaged when the store cannot be read.
    static Status findKey(Root root, const QString &keyPath);
    /// The value, or nothing when the key or the value is missing or the store cannot be read;
    /// status (when given) says which.
    static std::optional<Value> value(Root root, const QString &keyPath, const QString &name, Status *status = nullptr);

    /// Creates the key unless it exists.
    static Status createKey(Root root, const QString &keyPath);
    /// Creates the key if needed and stores the value, replacing one of the same name.
    static Status setValue(Root root, const QString &keyPath, const QString &name, const Value &value);
};

} // namespace grivo
