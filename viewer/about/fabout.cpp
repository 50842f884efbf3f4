// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fabout.h"

#include <grivo/AboutText.h>
#include <grivo/EventLoop.h>
#include <grivo/TwipsPlacer.h>
#include <grivo/WindowSystem.h>
#include "bas_HandCursor.h"
#include "bas_MenuAbout.h"
#include "bas_TopMost.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <cmath>
#include <utility>

namespace corvena {

namespace {
QFont arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

void setUnderline(QLabel *label, bool underline)
{
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
}
} // namespace

class fabout::Private
{
public:
    QTimer *TimerHide = nullptr; // owned by the dialog
    QFrame *Frame1 = nullptr;    // owned by the dialog
    QLabel *lblAbout = nullptr;  // owned by Frame1
    QLabel *imgIcon = nullptr;   // owned by Frame1
    QLabel *lblmailto = nullptr; // owned by Frame1
    QLabel *lblweb = nullptr;    // owned by Frame1
    QString text;
    bool modeless = false;
    bool loaded = false;
    bool centred = false; // placed again at the first show

    QLabel *makeLink(QWidget *parent, const QString &name, int top) const
    {
        auto *label = new QLabel(parent);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setFont(arial(9));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(palette);
        label->setMouseTracking(true);
        label->hide();
        grivo::TwipsPlacer().place(label, 885, top, 570, 225);
        return label;
    }

    // Each link onto its blank run, the last two lines of the text, baselines level: the
    // runs fall where the text's own line spacing puts them.
    void placeLinks() const
    {
        const QFontMetricsF text(lblAbout->font());
        const qsizetype last = this->text.count(QChar(13));
        const std::pair<QLabel *, qsizetype> runs[] = {{lblmailto, last - 1}, {lblweb, last}};
        for (const auto &[link, line] : runs) {
            const qreal top = line * text.lineSpacing() + text.ascent() - QFontMetricsF(link->font()).ascent();
            link->move(lblAbout->x(), lblAbout->y() + int(std::lround(top)));
        }
    }

    // Centred on the screen, frame included once the window system has given it one.
    void centre(QWidget *window) const
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize outer = window->frameGeometry().size();
        window->move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    }

    // The pointer is over link: it shows the hand and the underline, the other one neither.
    void hover(QLabel *link, QLabel *other) const
    {
        other->unsetCursor();
        setUnderline(other, false);
        link->setCursor(bas_HandCursor::HandCursor());
        setUnderline(link, true);
    }
};

fabout::fabout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("fabout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(arial(8.25));
    setBackgroundRole(QPalette::Window);

    const grivo::TwipsPlacer twips;
    setFixedSize(twips.x(6555), twips.y(3180));

    d->TimerHide = new QTimer(this);
    d->TimerHide->setObjectName(QStringLiteral("TimerHide"));
    connect(d->TimerHide, &QTimer::timeout, this, [this] {
        d->TimerHide->stop();
        close();
    });

    d->Frame1 = new QFrame(this);
    d->Frame1->setObjectName(QStringLiteral("Frame1"));
    d->Frame1->setFrameShape(QFrame::StyledPanel);
    d->Frame1->setAutoFillBackground(true);
    d->Frame1->setMouseTracking(true);
    d->Frame1->installEventFilter(this);
    twips.place(d->Frame1, 180, 105, 6225, 2895);

    // Positions inside the frame are the frame's own.
    d->lblAbout = new QLabel(d->Frame1);
    d->lblAbout->setObjectName(QStringLiteral("lblAbout"));
    d->lblAbout->setTextFormat(Qt::PlainText); // "&" stays literal
    d->lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont textFont = arial(9.75);
    // Whole-pixel advances, as the text was laid out with: its blank runs are as wide as the
    // links over them.
    textFont.setHintingPreference(QFont::PreferFullHinting);
    d->lblAbout->setFont(textFont);
    // The pointer over the text is over the frame: leaving a link there drops its underline.
    d->lblAbout->setAttribute(Qt::WA_TransparentForMouseEvents);
    twips.place(d->lblAbout, 885, 210, 5190, 2220);

    d->imgIcon = new QLabel(d->Frame1);
    d->imgIcon->setObjectName(QStringLiteral("imgIcon"));
    d->imgIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    twips.place(d->imgIcon, 270, 420, 480, 480);

    // Over the blank runs the text leaves for them.
    d->lblmailto = d->makeLink(d->Frame1, QStringLiteral("lblmailto"), 1905);
    d->lblweb = d->makeLink(d->Frame1, QStringLiteral("lblweb"), 2145);
    for (QLabel *link : {d->lblmailto, d->lblweb})
        link->installEventFilter(this);

    // Made after the frame, which it overlaps, so it lies on top.
    auto *btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFont(arial(9.75));
    btnOK->setDefault(true); // Enter presses it; Esc closes the dialog as well
    twips.place(btnOK, 2730, 2595, 1095, 345);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);

    // What loading the form does.
    setWindowTitle(QStringLiteral("Informazioni su"));
    d->loaded = true;
    d->lblmailto->setText(bas_MenuAbout::MailAddress());
    d->lblweb->setText(bas_MenuAbout::WebAddress());
    for (QLabel *link : {d->lblmailto, d->lblweb}) {
        link->adjustSize(); // sized by its text
        link->show();
    }
    d->centre(this);
}

fabout::~fabout() = default;

int fabout::Interval() const
{
    return d->TimerHide->interval();
}

void fabout::setInterval(int milliseconds)
{
    d->TimerHide->setInterval(milliseconds);
}

bool fabout::Modeless() const
{
    return d->modeless;
}

void fabout::setModeless(bool modeless)
{
    d->modeless = modeless;
}

bool fabout::Loaded() const
{
    return d->loaded;
}

void fabout::About(const QString &comment, const QPixmap &hIcon)
{
    d->text = bas_MenuAbout::AboutText(comment);
    d->lblAbout->setText(grivo::about::displayText(d->text));
    d->placeLinks();
    d->imgIcon->setPixmap(hIcon.isNull() ? bas_MenuAbout::ProgramBitmap(364) : hIcon);
    if (Interval() > 0)
        d->TimerHide->start();
    grivo::platform::beep();
    if (d->modeless) {
        show();
        bas_TopMost::SetTopMost(grivo::WindowSystem::handle(this));
    } else {
        exec(); // the box may be gone when this returns
    }
}

void fabout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !std::exchange(d->centred, true))
        d->centre(this); // again, now that the frame is known
}

void fabout::done(int result)
{
    d->loaded = false;
    QDialog::done(result);
}

void fabout::closeEvent(QCloseEvent *event)
{
    d->loaded = false; // the close request never cancels
    QDialog::closeEvent(event);
    event->accept();
}

bool fabout::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == d->Frame1 && type == QEvent::MouseMove) {
        // The pointers stay as they are.
        setUnderline(d->lblmailto, false);
        setUnderline(d->lblweb, false);
    } else if (watched == d->lblmailto || watched == d->lblweb) {
        const bool mail = watched == d->lblmailto;
        if (type == QEvent::MouseButtonPress) {
            // A link that opens nothing shows nothing: the result is not used.
            bas_MenuAbout::OpenDocument(grivo::WindowSystem::handle(this),
                                        mail ? QStringLiteral("mailto:") + bas_MenuAbout::MailAddress()
                                             : bas_MenuAbout::WebAddress());
            return true;
        }
        if (type == QEvent::MouseMove) {
            mail ? d->hover(d->lblmailto, d->lblweb) : d->hover(d->lblweb, d->lblmailto);
            return true; // a move the label ignores would go on to the frame, which drops the underline
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvena
