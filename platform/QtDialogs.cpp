#include "Dialogs.h"

#include <QColorDialog>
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
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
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
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace grivo
