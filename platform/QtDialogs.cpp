// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "Dialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace grivo {

namespace {
QMessageBox::StandardButton standardButton(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok: return QMessageBox::Ok;
    case Dialogs::Answer::Cancel: return QMessageBox::Cancel;
    case Dialogs::Answer::Yes: return QMessageBox::Yes;
    case Dialogs::Answer::No: return QMessageBox::No;
    case Dialogs::Answer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// The library speaks Italian whatever the language of the Qt it runs with.
QString buttonText(Dialogs::Answer answer)
{
    switch (answer) {
    case Dialogs::Answer::Ok: return QStringLiteral("OK");
    case Dialogs::Answer::Cancel: return QStringLiteral("Annulla");
    case Dialogs::Answer::Yes: return QStringLiteral("&Sì");
    case Dialogs::Answer::No: return QStringLiteral("&No");
    case Dialogs::Answer::Retry: return QStringLiteral("&Riprova");
    }
    return QString();
}

QMessageBox::Icon messageIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None: return QMessageBox::NoIcon;
    case Dialogs::Icon::Critical: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::Exclamation: return QMessageBox::Warning;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}
} // namespace

Dialogs::Answer QtDialogs::messageBox(const Message &message, QWidget *parent)
{
    QMessageBox box(messageIcon(message.icon), message.title, displayText(message.text),
                    QMessageBox::NoButton, parent);
    const QList<Answer> answers = answersOf(message.buttons);
    for (Answer answer : answers)
        box.addButton(standardButton(answer))->setText(buttonText(answer));
    const int defaultIndex = qBound(0, message.defaultButton, int(answers.size()) - 1);
    box.setDefaultButton(standardButton(answers.at(defaultIndex)));
    // The close box means the last button (Cancel or No), or OK for a single button.
    box.setEscapeButton(standardButton(answers.last()));
    const int clicked = box.exec();
    for (Answer answer : answers) {
        if (clicked == standardButton(answer))
            return answer;
    }
    return answers.last();
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                            QWidget *parent)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(displayText(prompt));
    box.setTextValue(defaultText);
    box.setOkButtonText(buttonText(Answer::Ok));
    box.setCancelButtonText(buttonText(Answer::Cancel));
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::openFile(const QString &title, const QString &filter, const QString &folder,
                            QWidget *parent)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog reads these; a desktop's native one speaks the desktop's language.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Cerca in:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome file:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo file:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Apri"));
    dialog.setLabelText(QFileDialog::Reject, buttonText(Answer::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial, const QString &title,
                                             const QList<QColor> &customColors, QWidget *parent)
{
    // The custom colours are shared by every colour dialog of the application.
    for (int i = 0; i < std::min(int(customColors.size()), QColorDialog::customCount()); ++i)
        QColorDialog::setCustomColor(i, customColors.at(i));
    QColorDialog dialog(initial, parent);
    // Qt's own chooser: a desktop's native one may ignore the custom colours and the title.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    // The chooser has no setter for its buttons; its button box is the one way to name them.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(buttonText(Answer::Ok));
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(buttonText(Answer::Cancel));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace grivo
