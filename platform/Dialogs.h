// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <grivo/grivo_export.h>

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

/// \file
/// The seam through which the library asks its modal questions.

namespace grivo {

/**
 * Every modal question the library or the viewer asks goes through this seam: message
 * boxes, the text input box, the open-file dialog and the colour chooser. The default is
 * a Qt implementation (QtDialogs) with Italian buttons; tests install an implementation that
 * records the requests and scripts the answers.
 *
 * @code
 * using grivo::Dialogs;
 * if (Dialogs::show(QStringLiteral("Salvare il tracciato?"), Dialogs::Buttons::YesNo,
 *                   Dialogs::Icon::Question, QStringLiteral("Grivo")) == Dialogs::Answer::Yes)
 *     save();
 * @endcode
 */
class GRIVO_EXPORT Dialogs
{
public:
    /// The buttons of a message box, in the order shown.
    enum class Buttons {
        Ok,             ///< OK
        OkCancel,       ///< OK, Annulla
        YesNo,          ///< Sì, No
        YesNoCancel,    ///< Sì, No, Annulla
        RetryCancel     ///< Riprova, Annulla
    };
    /// The icon of a message box.
    enum class Icon {
        None,           ///< No icon.
        Critical,       ///< An error.
        Question,       ///< A question.
        Exclamation,    ///< A warning.
        Information     ///< A notice.
    };
    /// The button the user chose.
    enum class Answer {
        Ok,             ///< OK
        Cancel,         ///< Annulla
        Yes,            ///< Sì
        No,             ///< No
        Retry           ///< Riprova
    };

    /// One message box as asked for.
    struct Message {
        QString text;             ///< lines separated by CR (character 13)
        QString title;            ///< the window title
        Buttons buttons = Buttons::Ok;   ///< the buttons shown
        Icon icon = Icon::None;          ///< the icon shown
        int defaultButton = 0;    ///< 0-based position among the buttons
    };

    virtual ~Dialogs();

    /// Shows the box modally and returns the button chosen.
    virtual Answer messageBox(const Message &message, QWidget *parent = nullptr) = 0;
    /// Empty text when the user cancels, as the classic input box does.
    virtual QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                             QWidget *parent = nullptr) = 0;
    /// The chosen file, or an empty text on cancel. filter uses Qt's "Name (*.a *.b);;..." form.
    virtual QString openFile(const QString &title, const QString &filter, const QString &folder,
                             QWidget *parent = nullptr) = 0;
    /// The chosen colour, or nothing on cancel. The chooser starts from initial, carries the
    /// title and offers customColors (up to sixteen) beside its standard ones.
    virtual std::optional<QColor> chooseColor(const QColor &initial, const QString &title,
                                              const QList<QColor> &customColors, QWidget *parent = nullptr) = 0;

    /// The implementation in use; the Qt one unless replaced.
    static Dialogs &current();
    /// Installs another implementation (not owned); nullptr restores the Qt one.
    static void setCurrent(Dialogs *dialogs);

    /// The answers the buttons of a box give, in their order.
    static QList<Answer> answersOf(Buttons buttons);
    /// The text with every CR turned into a line break, for display.
    static QString displayText(const QString &text);

    /// A message box through the implementation in use (current()).
    static Answer show(const QString &text, Buttons buttons, Icon icon, const QString &title,
                       int defaultButton = 0, QWidget *parent = nullptr);
};

/// Shows real Qt dialogs, with Italian buttons whatever the language of Qt.
class GRIVO_EXPORT QtDialogs : public Dialogs
{
public:
    /// A QMessageBox; closing it answers as its last button (Annulla, No, or OK alone).
    Answer messageBox(const Message &message, QWidget *parent) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText,
                     QWidget *parent) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder,
                     QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &initial, const QString &title, const QList<QColor> &customColors,
                                      QWidget *parent) override;
};

} // namespace grivo
