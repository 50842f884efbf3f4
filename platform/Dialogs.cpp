// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Dialogs.h"

namespace grivo {

namespace {
Dialogs *installed = nullptr; // not owned

QtDialogs &qtDialogs()
{
    static QtDialogs instance;
    return instance;
}
} // namespace

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::current()
{
    return installed ? *installed : qtDialogs();
}

void Dialogs::setCurrent(Dialogs *dialogs)
{
    installed = dialogs;
}

QList<Dialogs::Answer> Dialogs::answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QString Dialogs::displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Dialogs::Answer Dialogs::show(const QString &text, Buttons buttons, Icon icon, const QString &title,
                              int defaultButton, QWidget *parent)
{
    return current().messageBox(Message{text, title, buttons, icon, defaultButton}, parent);
}

} // namespace grivo
