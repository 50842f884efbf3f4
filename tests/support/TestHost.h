// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/GrivoHost.h>

/// A container whose design/run-time flag a test sets.
class TestHost : public GrivoHost
{
public:
    explicit TestHost(bool runTime = true) : runTime(runTime) {}
    bool userMode() const override { return runTime; }
    bool runTime;
};
