// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

class QUrl;

/// \file
/// The seam through which documents, mail and web addresses are opened.

namespace grivo {

/// Opens documents, mail addresses and web addresses with the desktop's default handler. The
/// default implementation asks QDesktopServices; tests install a double that records the
/// requests instead of starting a mail program or a browser.
///
/// \code
/// grivo::DocumentOpener::current().open(QUrl(QStringLiteral("mailto:grivo@example.org")));
/// \endcode
class GRIVO_EXPORT DocumentOpener
{
public:
    virtual ~DocumentOpener();

    /// True when the desktop accepted the request.
    virtual bool open(const QUrl &target) = 0;

    /// The implementation in use; the desktop's one unless replaced.
    static DocumentOpener &current();
    /// Installs another implementation (not owned); nullptr restores the desktop's one.
    static void setCurrent(DocumentOpener *opener);
};

/// Hands the request to QDesktopServices::openUrl.
class GRIVO_EXPORT DesktopDocumentOpener : public DocumentOpener
{
public:
    bool open(const QUrl &target) override;
};

} // namespace grivo
