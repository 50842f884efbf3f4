// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// grivo-routes commands for route databases on a PostgreSQL server; each prints what it did
// and returns the exit status. Failures throw grivo::Error, which main reports.

#include <grivo/RouteTable.h>

#include <QStringList>

namespace servercommands {

/// "copy [--replace] <from> <to>": every route row from one route database to another, files
/// and server addresses alike. Addresses are printed without their passwords.
int copy(const QStringList &locations, grivo::ExistingFile existing);

/// "create" at a server address: the table GRIVO and its index in the server's database.
int create(const QString &address, grivo::ExistingFile existing);

} // namespace servercommands
