// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/DocumentOpener.h>

#include <QList>
#include <QUrl>

namespace grivo {

/// Test double of the document-opening seam: records every request, starts nothing and
/// answers success unless told to refuse. Installs itself while it lives.
class RecordingDocumentOpener : public DocumentOpener
{
public:
    RecordingDocumentOpener() { DocumentOpener::setCurrent(this); }
    ~RecordingDocumentOpener() override { DocumentOpener::setCurrent(nullptr); }
    RecordingDocumentOpener(const RecordingDocumentOpener &) = delete;
    RecordingDocumentOpener &operator=(const RecordingDocumentOpener &) = delete;

    bool open(const QUrl &target) override
    {
        m_requests.append(target);
        return m_answer;
    }

    /// What open() answers from now on: false plays a desktop that opens nothing.
    void setAnswer(bool accepted) { m_answer = accepted; }

    const QList<QUrl> &requests() const { return m_requests; }

private:
    QList<QUrl> m_requests;
    bool m_answer = true;
};

} // namespace grivo
