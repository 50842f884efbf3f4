// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

// The settings store on arbitrary bytes: reading never crashes; a store that is damaged is left
// exactly as it was by a write, and a write to any other store adds its value and loses nothing.
#include "FuzzFiles.h"
#include <grivo/SettingsStore.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using grivo::SettingsStore;

namespace {

const QString Key = QStringLiteral("Software\\Prova");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store's keys without the one the target writes, in any case.
QJsonObject othersIn(const QByteArray &bytes)
{
    QJsonObject keys = QJsonDocument::fromJson(bytes).object();
    for (const QString &name : keys.keys())
        if (name.compare(Key, Qt::CaseInsensitive) == 0)
            keys.remove(name);
    return keys;
}

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    startFileFuzzer("fuzz_settingsstore");
    // A damaged store is expected here, and its warning on every run would drown the output.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    Q_UNUSED(quiet);

    const QString store = writeInputFile("store.json", data, size);
    qputenv("GRIVO_SETTINGS_CURRENT_USER", QFile::encodeName(store));
    const QByteArray before = bytesOf(store);

    const SettingsStore::Status found = SettingsStore::findKey(SettingsStore::CurrentUser, Key);
    SettingsStore::value(SettingsStore::CurrentUser, Key, QStringLiteral("Valore"));
    const SettingsStore::Status written =
        SettingsStore::setValue(SettingsStore::CurrentUser, Key, QStringLiteral("Valore"), {SettingsStore::Number, 7});

    if (found == SettingsStore::Damaged) {
        if (written != SettingsStore::Damaged || bytesOf(store) != before)
            finding("a write changed a damaged store");
        return 0;
    }
    if (found != SettingsStore::Ok && found != SettingsStore::NotFound)
        finding("a store that is not damaged could not be read");
    if (written != SettingsStore::Ok)
        finding("a store that could be read could not be written");
    const auto value = SettingsStore::value(SettingsStore::CurrentUser, Key, QStringLiteral("Valore"));
    if (!value || value->kind != SettingsStore::Number || value->data.toInt() != 7)
        finding("a written value did not come back");
    if (othersIn(bytesOf(store)) != othersIn(before))
        finding("a write lost or changed another key");
    return 0;
}
