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
    m_requests.append({Request::Kind::MessageBox, message, QString(), {}});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    const QList<Answer> answers = answersOf(message.buttons);
    return answers.value(message.defaultButton, answers.first());
}

QString RecordingDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                   QWidget *)
{
    m_requests.append({Request::Kind::InputBox, Message{prompt, title}, defaultText, {}});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

QString RecordingDialogs::openFile(const QString &title, const QString &filter, const QString &folder,
                                   QWidget *)
{
    m_requests.append({Request::Kind::OpenFile, Message{folder, title}, filter, {}});
    return m_texts.isEmpty() ? QString() : m_texts.dequeue();
}

std::optional<QColor> RecordingDialogs::chooseColor(const QColor &initial, const QString &title,
                                                    const QList<QColor> &customColors, QWidget *)
{
    Message request;
    request.title = title;
    m_requests.append({Request::Kind::ChooseColor, request, initial.name(), customColors});
    if (m_colors.isEmpty())
        return std::nullopt;
    return m_colors.dequeue();
}

} // namespace grivo
