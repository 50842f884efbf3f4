// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/Dialogs.h>

#include <QList>
#include <QQueue>

#include <functional>

namespace grivo {

/// Test double of the dialogs seam: records every request and returns scripted answers.
/// Installs itself while it lives. A box whose answer was not scripted returns its default
/// button; unscripted input boxes, file and colour dialogs return "cancelled".
class RecordingDialogs : public Dialogs
{
public:
    struct Request {
        enum class Kind { MessageBox, InputBox, OpenFile, ChooseColor } kind;
        Message message;          ///< for input and file dialogs: text = prompt, title = title
        QString detail;           ///< default text, filter or initial colour name
        QList<QColor> customColors; ///< the colours a colour chooser offers
    };

    RecordingDialogs();
    ~RecordingDialogs() override;
    RecordingDialogs(const RecordingDialogs &) = delete;
    RecordingDialogs &operator=(const RecordingDialogs &) = delete;

    void scriptAnswer(Answer answer) { m_answers.enqueue(answer); }
    void scriptText(const QString &text) { m_texts.enqueue(text); }
    void scriptColor(const QColor &color) { m_colors.enqueue(color); }

    const QList<Request> &requests() const { return m_requests; }
    /// Only the message boxes, in order.
    QList<Message> messages() const;
    void clear() { m_requests.clear(); }

    /// Called with each request as it is made, before it is answered: the place for what a
    /// program may do while a real dialog is open.
    std::function<void(const Request &)> onRequest;

    Answer messageBox(const Message &message, QWidget *parent) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     QWidget *parent) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder,
                     QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title, const QList<QColor> &customColors,
                                      QWidget *parent) override;

private:
    void record(const Request &request);

    QList<Request> m_requests;
    QQueue<Answer> m_answers;
    QQueue<QString> m_texts;
    QQueue<QColor> m_colors;
};

} // namespace grivo
