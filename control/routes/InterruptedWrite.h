// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: reading a database file through a read-only connection when a write
// to it was interrupted.

#include <QString>

#include <functional>

namespace grivo::interruptedwrite {

/// Runs read, a read through a read-only connection to the file at path. The engine answers
/// "read-only" to such a read when a journal is there to roll back: one a killed program left,
/// or, for a moment, one a writer has just begun. A read-write connection of its own then rolls
/// it back (or waits for the writer), and the read runs again, for up to waitMs. After that,
/// Locked with a text that says what to do; any other failure of read is thrown as it is.
void readPast(const QString &path, int waitMs, const std::function<void()> &read);

} // namespace grivo::interruptedwrite
