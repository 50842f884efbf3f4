// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "RecordingDialogs.h"

namespace grivo {

RecordingDialogs::RecordingDialogs()
{
    Dialogs::setCurrent(this);
}

RecordingDialogs::~RecordingDialogs()
{
    Dialogs::setCurrent(nullptr);
}

void RecordingDialogs::record(const Request &request)
{
    m_requests.append(request);
    if (onRequest)
        onRequest(request); // not the list's entry: a dialog the hook opens grows the list
}

QList<Dialogs::Message> RecordingDialogs::messages() const
{
    QList<Message> boxes;
    for (const Request &request : m_requests) {
        if (request.kind == Request::Kind::MessageBox)
            boxes.append(request.message);
    }
    return boxes;
}

Dialogs::Answer RecordingDialogs::messageBox(const Message &message, QWidget *)
{
    record({Request::Kind::MessageBox, message, QString(), {}});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    const QList<Answer> answers = answersOf(message.buttons);
    return answers.value(message.defaultButton, answers.first());
}

QString RecordingDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                   QWidget *)
{
    record({Request::Kind::InputBox, Message{prompt, title}, defaultText, {}});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

QString RecordingDialogs::openFile(const QString &title, const QString &filter, const QString &folder,
                                   QWidget *)
{
    record({Request::Kind::OpenFile, Message{folder, title}, filter, {}});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

std::optional<QColor> RecordingDialogs::chooseColor(const QColor &initial, const QString &title,
                                                    const QList<QColor> &customColors, QWidget *)
{
    Message request;
    request.title = title;
    record({Request::Kind::ChooseColor, request, initial.name(), customColors});
    if (m_colors.isEmpty())
        return std::nullopt;
    return m_colors.dequeue();
}

} // namespace grivo
