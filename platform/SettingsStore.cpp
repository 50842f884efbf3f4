// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "SettingsStore.h"

#include "RegularFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QThread>

#include <utility>

#include <functional>

namespace grivo {

namespace {

struct RootPlace {
    SettingsStore::Root root;
    const char *variable;
    const char *fileName;
    QSettings::Scope scope;
};

constexpr RootPlace places[] = {
    {SettingsStore::ClassesRoot, "GRIVO_SETTINGS_CLASSES_ROOT", "classes.json", QSettings::SystemScope},
    {SettingsStore::CurrentUser, "GRIVO_SETTINGS_CURRENT_USER", "user.json", QSettings::UserScope},
    {SettingsStore::LocalMachine, "GRIVO_SETTINGS_LOCAL_MACHINE", "machine.json", QSettings::SystemScope},
    {SettingsStore::Users, "GRIVO_SETTINGS_USERS", "users.json", QSettings::SystemScope},
};

// A waiting writer gives up after this long rather than hang the program.
constexpr int LockWaitMs = 10000;
// A reader waits this long at most for a writer to put the replaced store in place; a lock left
// by a writer that died does not hold readers up for longer.
constexpr int ReplaceWaitMs = 2000;

// A machine-wide store is written by the administrator and read by every user: its file and
// the folders made for it get these modes whatever the writer's umask.
constexpr QFile::Permissions EveryoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                             | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions EveryonePasses = EveryoneReads | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup
                                              | QFile::ExeOther;

const RootPlace *placeOf(SettingsStore::Root root)
{
    for (const RootPlace &place : places)
        if (place.root == root)
            return &place;
    return nullptr;
}

// Makes folder and its missing parents, each readable and passable by every user when asked.
bool makeFolder(const QString &folder, bool forEveryone)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (!forEveryone)
        return QDir().mkpath(folder);
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !makeFolder(parent, true))
        return false;
    // Another writer may make it at the same moment; mkdir applies the umask, so the mode is
    // set by whoever made the folder.
    if (!QDir().mkdir(folder))
        return QFileInfo(folder).isDir();
    return QFile::setPermissions(folder, EveryonePasses);
}

QString normalized(const QString &keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// Key paths and value names compare without regard to case, as the registry's do; the
// spelling first written is kept.
QString storedName(const QJsonObject &object, const QString &name)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

QString lockOf(const QString &file)
{
    return file + QStringLiteral(".lock");
}

// A store holds a few settings; a file far larger is not one, and is not read into memory.
constexpr qint64 MaxStoreBytes = 16 * 1024 * 1024;

// The store's file is not one: the caller gets Damaged, and whoever looks at the program's
// output learns which file and why.
SettingsStore::Status notAStore(const QString &file, const QString &reason)
{
    qWarning("%s", qPrintable(QStringLiteral("Il file delle impostazioni %1 non si usa: %2.")
                                  .arg(QLatin1Char('"') + file + QLatin1Char('"'), reason)));
    return SettingsStore::Damaged;
}

// The store's bytes, empty for a missing store. Open-and-read, never exists-then-read: a writer
// replaces the store under its lock, and where the replace leaves a moment without the file
// (the old one removed before the new one is renamed, a network file system), a reader that is
// not the writer waits for the new file rather than take the store for empty.
SettingsStore::Status readStore(const QString &file, bool waitForWriters, QByteArray *data)
{
    const QDeadlineTimer deadline(ReplaceWaitMs);
    bool lockSeenGone = false;
    for (;;) {
        RegularFile read = RegularFile::read(file, MaxStoreBytes);
        switch (read.outcome) {
        case RegularFile::Read:
            *data = std::move(read.data);
            return SettingsStore::Ok;
        case RegularFile::Unreadable:
            return SettingsStore::AccessDenied;
        case RegularFile::NotAFile:
        case RegularFile::TooLarge:
            return notAStore(file, read.reason);
        case RegularFile::Missing:
            break;
        }
        if (waitForWriters && QFileInfo::exists(lockOf(file)) && !deadline.hasExpired()) {
            lockSeenGone = false;
            QThread::usleep(200);
            continue;
        }
        // A writer may have put the new file in place and let go of the lock since the open:
        // one more look before the store counts as missing.
        if (!waitForWriters || std::exchange(lockSeenGone, true)) {
            data->clear();
            return SettingsStore::Ok;
        }
    }
}

// waitForWriters: false for the writer itself, which holds the lock.
SettingsStore::Status load(const QString &file, QJsonObject *keys, bool waitForWriters = true)
{
    QByteArray data;
    if (const SettingsStore::Status status = readStore(file, waitForWriters, &data); status != SettingsStore::Ok)
        return status;
    // A file of no bytes holds no keys (a full disk or a tool may leave one), as does a missing
    // one: not damaged, or it would refuse every later save.
    if (data.isEmpty()) {
        *keys = {};
        return SettingsStore::Ok;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return notAStore(file, QStringLiteral("non contiene un archivio di impostazioni"));
    *keys = document.object();
    return SettingsStore::Ok;
}

// Read, change and replace the store under its lock: a second writer waits, and the file is
// swapped in whole.
SettingsStore::Status modify(SettingsStore::Root root, const std::function<void(QJsonObject &)> &change)
{
    const QString file = SettingsStore::fileOf(root);
    const RootPlace *place = placeOf(root);
    const bool forEveryone = place && place->scope == QSettings::SystemScope;
    if (file.isEmpty() || !makeFolder(QFileInfo(file).absolutePath(), forEveryone))
        return SettingsStore::AccessDenied;
    QLockFile lock(lockOf(file));
    if (!lock.tryLock(LockWaitMs))
        return SettingsStore::AccessDenied;
    QJsonObject keys;
    if (const SettingsStore::Status status = load(file, &keys, false); status != SettingsStore::Ok)
        return status;
    change(keys);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return SettingsStore::AccessDenied;
    out.write(QJsonDocument(keys).toJson());
    // The new file would take the old one's mode or the umask's; a machine-wide one is for all.
    if (forEveryone && !out.setPermissions(EveryoneReads)) {
        out.cancelWriting();
        out.commit();
        return SettingsStore::AccessDenied;
    }
    return out.commit() ? SettingsStore::Ok : SettingsStore::AccessDenied;
}

QJsonValue encoded(const SettingsStore::Value &value)
{
    switch (value.kind) {
    case SettingsStore::Text:
    case SettingsStore::ExpandableText:
        return value.data.toString();
    case SettingsStore::RawBytes:
        return QString::fromLatin1(value.data.toByteArray().toBase64());
    case SettingsStore::Number:
        return value.data.toInt();
    case SettingsStore::MultiText:
        return QJsonArray::fromStringList(value.data.toStringList());
    case SettingsStore::None:
        break;
    }
    return QJsonValue::Null;
}

QVariant decoded(SettingsStore::Kind kind, const QJsonValue &data)
{
    switch (kind) {
    case SettingsStore::Text:
    case SettingsStore::ExpandableText:
        return data.toString();
    case SettingsStore::RawBytes:
        return QByteArray::fromBase64(data.toString().toLatin1());
    case SettingsStore::Number:
        return qint32(data.toInteger());
    case SettingsStore::MultiText:
        return data.toVariant().toStringList();
    case SettingsStore::None:
        break;
    }
    return QVariant();
}

// A key exists when it is stored or is the parent of a stored key.
bool holdsKey(const QJsonObject &keys, const QString &path)
{
    const QString parent = path + QLatin1Char('\\');
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0 || it.key().startsWith(parent, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString SettingsStore::fileOf(Root root)
{
    const RootPlace *place = placeOf(root);
    if (!place)
        return QString();
    const QString moved = qEnvironmentVariable(place->variable);
    if (!moved.isEmpty())
        return QFileInfo(moved).absoluteFilePath();
    if (place->scope == QSettings::SystemScope)
        return QStringLiteral(GRIVO_MACHINE_SETTINGS_DIR "/") + QLatin1String(place->fileName);
    const QSettings scope(QSettings::IniFormat, place->scope, QStringLiteral("Grivo"), QStringLiteral("scope"));
    return QFileInfo(scope.fileName()).absolutePath() + QLatin1Char('/') + QLatin1String(place->fileName);
}

QString SettingsStore::join(const QString &key, const QString &sub)
{
    return sub.isEmpty() ? key : key + QLatin1Char('\\') + sub;
}

SettingsStore::Status SettingsStore::findKey(Root root, const QString &keyPath)
{
    Status status = NotFound;
    value(root, keyPath, QString(), &status);
    return status;
}

std::optional<SettingsStore::Value> SettingsStore::value(Root root, const QString &keyPath, const QString &name,
                                                         Status *status)
{
    Status found = NotFound;
    std::optional<Value> result;
    QJsonObject keys;
    if (const QString file = fileOf(root); !file.isEmpty()) {
        found = load(file, &keys);
        if (found == Ok && !holdsKey(keys, normalized(keyPath)))
            found = NotFound;
    }
    if (found == Ok && !name.isNull()) {
        const QJsonObject values = keys.value(storedName(keys, normalized(keyPath))).toObject();
        if (const QString stored = storedName(values, name); !stored.isNull()) {
            const QJsonObject entry = values.value(stored).toObject();
            const Kind kind = Kind(entry.value(QStringLiteral("kind")).toInt());
            result = Value{kind, decoded(kind, entry.value(QStringLiteral("data")))};
        }
    }
    if (status)
        *status = found;
    return result;
}

SettingsStore::Status SettingsStore::createKey(Root root, const QString &keyPath)
{
    if (findKey(root, keyPath) == Ok)
        return Ok;
    return modify(root, [path = normalized(keyPath)](QJsonObject &keys) {
        if (storedName(keys, path).isNull())
            keys.insert(path, QJsonObject());
    });
}

SettingsStore::Status SettingsStore::setValue(Root root, const QString &keyPath, const QString &name, const Value &value)
{
    return modify(root, [&](QJsonObject &keys) {
        const QString path = normalized(keyPath);
        QString key = storedName(keys, path);
        if (key.isNull())
            key = path;
        QJsonObject values = keys.value(key).toObject();
        QString stored = storedName(values, name);
        if (stored.isNull())
            stored = name;
        values.insert(stored, QJsonObject{{QStringLiteral("kind"), int(value.kind)}, {QStringLiteral("data"), encoded(value)}});
        keys.insert(key, values);
    });
}

} // namespace grivo
