// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace grivo {

namespace {
DocumentOpener *installed = nullptr; // not owned
} // namespace

DocumentOpener::~DocumentOpener() = default;

DocumentOpener &DocumentOpener::current()
{
    static DesktopDocumentOpener desktop;
    return installed ? *installed : desktop;
}

void DocumentOpener::setCurrent(DocumentOpener *opener)
{
    installed = opener;
}

bool DesktopDocumentOpener::open(const QUrl &target)
{
    return QDesktopServices::openUrl(target);
}

} // namespace grivo
