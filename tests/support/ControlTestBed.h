// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// What a test of the real control on the offscreen platform sets up around it.

#include "FakeScheduler.h"
#include "RecordingDialogs.h"
#include "RecordingMenuPresenter.h"

#include <QFile>
#include <QTemporaryDir>

/// A scratch folder whose grivo.mdb is the control's route database (GRIVO_ROUTE_DATABASE),
/// the dialogs recorded, a fake clock and a recording popup-menu presenter, all installed
/// while the bed lives. Make one per test and destroy the control before it.
class ControlTestBed
{
public:
    ControlTestBed()
    {
        qputenv("GRIVO_ROUTE_DATABASE", QFile::encodeName(databasePath()));
        grivo::Scheduler::setCurrent(&scheduler);
    }
    ~ControlTestBed()
    {
        grivo::Scheduler::setCurrent(nullptr);
        qunsetenv("GRIVO_ROUTE_DATABASE");
    }
    ControlTestBed(const ControlTestBed &) = delete;
    ControlTestBed &operator=(const ControlTestBed &) = delete;

    bool isValid() const { return folder.isValid(); }
    QString databasePath() const { return folder.filePath(QStringLiteral("grivo.mdb")); }

    QTemporaryDir folder;
    grivo::RecordingDialogs dialogs;
    FakeScheduler scheduler;
    RecordingMenuPresenter presenter;
};
