// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the route list window.

#include "SingleWindow.h"

#include <QDialog>

class QListWidget;
class QPushButton;

/// The route list: the user picks one route name and confirms it with OK or a double click.
/// The library keeps one instance, which every control shares and any terminating control
/// closes.
///
/// \code
/// frmList &list = frmList::instance();
/// list.setRoutes(names);
/// list.setWindowTitle(QStringLiteral("Scegli il tracciato"));
/// const QString chosen = list.choose(keepOnTop);
/// \endcode
class frmList : public QDialog
{
    Q_OBJECT
public:
    explicit frmList(QWidget *parent = nullptr);
    ~frmList() override;

    /// The chosen name; empty when the window was closed without a choice.
    QString Tracciato() const { return m_tracciato; }

    void setRoutes(const QStringList &names);
    /// Shows the window modally and returns Tracciato once it closes.
    QString choose(bool keepOnTop);

    /// The library's one route list, made on first use.
    static frmList &instance();
    /// Closes the route list if one exists.
    static void closeInstance();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void confirm();

    QListWidget *lstTratto;   // owned by the dialog
    QPushButton *btnOK;       // owned by the dialog
    QString m_tracciato;
    bool m_confirming = false;
    bool m_running = false;

    static grivo::SingleWindow<frmList> s_instance;
};
