// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fabout.h"

#include "DocumentOpener.h"
#include "EventLoop.h"
#include "TwipsPlacer.h"
#include "basAbout.h"

#include <QCursor>
#include <QFontMetrics>
#include <QTextLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

QPointer<fabout> fabout::s_instance;

fabout::fabout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , TimerHide(new QTimer(this))
{
    setObjectName(QStringLiteral("fabout"));
    setWindowTitle(QStringLiteral("Informazioni su"));
    setAttribute(Qt::WA_DeleteOnClose);

    const grivo::TwipsPlacer twips;
    setFixedSize(twips.x(5055), twips.y(2790));

    auto *Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    twips.place(Frame1, 120, 60, 4815, 2595);

    // Positions inside the frame are the frame's own.
    btnOK = new QPushButton(QStringLiteral("OK"), Frame1);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    twips.place(btnOK, 1920, 2190, 1095, 345);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);

    imgIcon = new QLabel(Frame1);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    twips.place(imgIcon, 180, 300, 480, 480);

    lblAbout = new QLabel(Frame1);
    lblAbout->setObjectName(QStringLiteral("lblAbout"));
    lblAbout->setTextFormat(Qt::PlainText); // "&" stays literal
    lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    lblAbout->setFont(font);
    lblAbout->setMouseTracking(true);
    lblAbout->installEventFilter(this);
    twips.place(lblAbout, 960, 210, 3735, 1995);

    TimerHide->setObjectName(QStringLiteral("TimerHide"));
    connect(TimerHide, &QTimer::timeout, this, [this] {
        TimerHide->stop();
        close();
    });
}

fabout::~fabout() = default;

int fabout::Interval() const
{
    return TimerHide->interval();
}

void fabout::setInterval(int milliseconds)
{
    TimerHide->setInterval(milliseconds);
}

void fabout::About(const QString &comment, const QPixmap &hIcon)
{
    m_text = grivo::about::controlAboutText(comment);
    lblAbout->setText(grivo::about::displayText(m_text));
    placeLinkAreas();
    const bool own = hIcon.isNull();
    setWindowIcon(grivo::about::libraryPicture(own ? 201 : 202));
    const QPixmap picture = own ? grivo::about::libraryPicture(302) : hIcon;
    imgIcon->setPixmap(picture);
    imgIcon->resize(picture.deviceIndependentSize().toSize()); // sized by its picture
    if (Interval() > 0)
        TimerHide->start();
    grivo::platform::beep();
    show();
    if (m_placePending) {
        // Placed once shown, when the size of the window frame is known.
        m_placePending = false;
        placeAtPointer();
    }
}

fabout &fabout::instance()
{
    if (!s_instance) {
        s_instance = new fabout; // top-level, deletes itself on close
        s_instance->m_placePending = true;
    }
    return *s_instance;
}

void fabout::closeInstance()
{
    if (s_instance)
        s_instance->close();
}

void fabout::placeAtPointer()
{
    // Centred on the pointer, then pushed back inside the screen; computed in twips.
    const grivo::TwipsPlacer twips;
    const QPoint pointer = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    const int tppX = int(std::lround(twips.twipsPerPixelX()));
    const int tppY = int(std::lround(twips.twipsPerPixelY()));
    const QSize outer = frameGeometry().size();
    const int width = outer.width() * tppX, height = outer.height() * tppY;
    // Past the left edge first, then past the right one: a box wider than the screen keeps its
    // right edge on the screen's.
    const int left = std::min(std::max(pointer.x() * tppX - width / 2, area.left() * tppX),
                              (area.right() + 1) * tppX - width);
    const int top = std::min(std::max(pointer.y() * tppY - height / 2, area.top() * tppY),
                             (area.bottom() + 1) * tppY - height);
    move(twips.x(left), twips.y(top));
}

void fabout::placeLinkAreas()
{
    // The address lines where the label draws them: laid out as a painter lays out a plain
    // multi-line text, each line on a whole pixel one (whole) leading below the one before.
    QString shown = lblAbout->text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, lblAbout->font(), lblAbout);
    const int leading = QFontMetrics(lblAbout->font(), lblAbout).leading();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 2);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        y += line.ascent() + line.descent();
    }
    layout.endLayout();

    m_mailArea = m_webArea = QRectF();
    const QStringList lines = m_text.split(QLatin1Char('\r'));
    for (int i = 0; i < layout.lineCount() && i < lines.size(); ++i) {
        const QRectF drawn = layout.lineAt(i).naturalTextRect().translated(lblAbout->contentsRect().topLeft());
        if (lines.at(i) == mailAddress())
            m_mailArea = drawn;
        else if (lines.at(i) == webAddress())
            m_webArea = drawn;
    }
}

fabout::Link fabout::linkAt(QPointF pixels) const
{
    // A point on a bound is outside; so is one left of the label's contents.
    const auto inside = [pixels, left = lblAbout->contentsRect().left()](const QRectF &area) {
        return pixels.x() > left && pixels.x() < area.right() && pixels.y() > area.top() && pixels.y() < area.bottom();
    };
    if (inside(m_mailArea))
        return Link::Mail;
    if (inside(m_webArea))
        return Link::Web;
    return Link::None;
}

bool fabout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblAbout) {
        if (event->type() == QEvent::MouseButtonPress) {
            const Link link = linkAt(static_cast<QMouseEvent *>(event)->position());
            // A failed open shows nothing, as required; the result is not used.
            if (link == Link::Mail)
                grivo::DocumentOpener::current().open(QUrl(QStringLiteral("mailto:") + mailAddress()));
            else if (link == Link::Web)
                grivo::DocumentOpener::current().open(QUrl(webAddress()));
        } else if (event->type() == QEvent::MouseMove) {
            if (linkAt(static_cast<QMouseEvent *>(event)->position()) == Link::None)
                lblAbout->unsetCursor();
            else
                lblAbout->setCursor(Qt::PointingHandCursor);
        }
    }
    return QDialog::eventFilter(watched, event);
}
