// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

#include <QDialog>
#include <memory>

namespace corvena {

/// Corvena's about box: the program's picture, its text (title and version, years and author,
/// postal line, invitations to write and to visit the web site) and two links, to the mail
/// address and the web site, which underline and show the hand under the mouse and open with
/// the desktop's handler when pressed. A new box is made for every request and deletes itself
/// when closed; bas_MenuAbout::ShowAbout prepares and shows it.
///
/// \code
/// auto *box = new corvena::fabout; // deletes itself on close
/// box->setInterval(2500);          // closes itself after 2.5 s
/// box->About(QString(), QPixmap()); // the default picture; blocks until closed
/// \endcode
class fabout : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
    Q_PROPERTY(bool Modeless READ Modeless WRITE setModeless)
    Q_PROPERTY(bool Loaded READ Loaded)

public:
    explicit fabout(QWidget *parent = nullptr);
    ~fabout() override;

    /// Milliseconds after which the box closes itself once shown; 0 keeps it open.
    int Interval() const;
    void setInterval(int milliseconds);
    /// Shown without blocking and kept on top instead of modally.
    bool Modeless() const;
    void setModeless(bool modeless);
    /// True from construction until the close request.
    bool Loaded() const;

    /// Sets the text and the picture (a null hIcon gives the default one), sounds the beep and
    /// shows the box; a modal box returns when it is closed.
    void About(const QString &comment, const QPixmap &hIcon);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace corvena
