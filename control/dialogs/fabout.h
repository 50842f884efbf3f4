// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the control's about box.

#include <QDialog>
#include <QPointer>
#include <QRectF>

class QLabel;
class QPushButton;
class QTimer;

/// The control library's about box: title and version, years and author, city, and the mail
/// and web addresses, which open with the desktop's handler when clicked. It opens at the
/// mouse pointer, never blocks and stays on top; while one is open, further requests reuse it.
///
/// \code
/// fabout::instance().About(QString(), QPixmap()); // the default picture
/// \endcode
class fabout : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)
public:
    explicit fabout(QWidget *parent = nullptr);
    ~fabout() override;

    /// Milliseconds after which the box closes itself; 0 (the default) keeps it open.
    int Interval() const;
    void setInterval(int milliseconds);

    /// Sets the text and the picture (a null hIcon gives the default one) and shows the box.
    void About(const QString &comment, const QPixmap &hIcon);

    /// The text of lblAbout, lines separated by CR.
    QString text() const { return m_text; }

    static QString mailAddress() { return QStringLiteral("grivo@example.org"); }
    static QString webAddress() { return QStringLiteral("https://www.example.org/grivo"); }

    /// The open about box, or a new one placed at the mouse pointer.
    static fabout &instance();
    /// The open about box, if any.
    static fabout *current() { return s_instance; }
    /// Closes the open about box, if any.
    static void closeInstance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The link areas of lblAbout: the address lines' text as drawn; a point on a bound is outside.
    enum class Link { None, Mail, Web };
    Link linkAt(QPointF pixels) const;
    /// Measures the address lines once the text is set.
    void placeLinkAreas();
    void placeAtPointer();

    QTimer *TimerHide;        // owned by the dialog
    QLabel *imgIcon;          // owned by the dialog
    QLabel *lblAbout;         // owned by the dialog
    QPushButton *btnOK;       // owned by the dialog
    QString m_text;
    QRectF m_mailArea, m_webArea; // in lblAbout's pixels; empty without the address line
    bool m_placePending = false; // a new box goes to the pointer when first shown

    static QPointer<fabout> s_instance;
};
