// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "frmUnit.h"

#include "Dialogs.h"
#include "EntryField.h"
#include "GrivoError.h"
#include "GrivoLibrary_p.h"
#include "SpinArrows.h"
#include "TwipsPlacer.h"
#include "basConvert.h"
#include "basEntryFields.h"
#include <grivo/ucGrivo.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <array>
#include <functional>

namespace convert = grivo::convert;
namespace fields = grivo::fields;

grivo::SingleWindow<frmUnit> frmUnit::s_instance;

namespace {
const QString DialogTitle = QStringLiteral("Impostazioni del sistema di coordinate");
constexpr int NoLimit = 32767; // QLineEdit's own default maximum length

/// The statements of the filling go on one after another whatever fails, as the dialog asks.
void ignoringErrors(const std::function<void()> &statement)
{
    try {
        statement();
    } catch (const grivo::Error &) {
        // intended: a value that cannot be shown leaves its field as it was
    }
}

QString numberFieldText(double value)
{
    const float v = float(value);
    return convert::formatNumber(v, v >= 1 || v <= 0 ? QStringLiteral("#,##0") : QStringLiteral("0.##"));
}

/// "dd/mm/yyyy" of a day number, or nothing outside the range of dates.
std::optional<QString> dateFieldText(double serial)
{
    if (!convert::isValidDateSerial(serial))
        return std::nullopt;
    return convert::formatDate(serial, QStringLiteral("dd/mm/yyyy"));
}

void message(QWidget *owner, const QString &text, grivo::Dialogs::Icon icon)
{
    grivo::Dialogs::show(text, grivo::Dialogs::Buttons::Ok, icon, GrivoLibrary::title(), 0, owner);
}

QGroupBox *makeFrame(QWidget *parent, const grivo::TwipsPlacer &twips, const QString &name, int left, int top, int width)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(name);
    twips.place(box, left, top, width, 705);
    return box;
}

QLabel *makeLabel(QWidget *parent, const grivo::TwipsPlacer &twips, const QString &name, const QString &caption,
                  const QRect &place)
{
    auto *lbl = new QLabel(caption, parent);
    lbl->setObjectName(name);
    twips.place(lbl, place.x(), place.y(), place.width(), place.height());
    return lbl;
}

QCheckBox *makeCheckBox(QWidget *parent, const grivo::TwipsPlacer &twips, const QString &name, const QString &caption,
                        int left, int top, int width)
{
    auto *chk = new QCheckBox(caption, parent);
    chk->setObjectName(name);
    twips.place(chk, left, top, width, 195);
    return chk;
}

QPushButton *makeButton(QWidget *parent, const grivo::TwipsPlacer &twips, const char *name, const QString &caption,
                        int left)
{
    auto *btn = new QPushButton(caption, parent);
    btn->setObjectName(QLatin1String(name));
    btn->setAutoDefault(false);
    twips.place(btn, left, 180, 885, 435);
    return btn;
}

// One value of an axis in its numbered frame: caption, entry field and arrows (these two join the tab order).
EntryField *makeValue(QWidget *dialog, const grivo::TwipsPlacer &twips, int number, QPoint corner,
                      const QString &caption, QSize captionPlace, const QString &name, EntryField::Kind kind,
                      QList<QWidget *> &tabOrder)
{
    QGroupBox *box = makeFrame(dialog, twips, QStringLiteral("Frame%1").arg(number), corner.x(), corner.y(), 2895);
    makeLabel(box, twips, QStringLiteral("Label%1").arg(number), caption,
              QRect(150, captionPlace.height(), captionPlace.width(), 195));
    auto *txt = new EntryField(kind, box);
    txt->setObjectName(QStringLiteral("txt") + name);
    twips.place(txt, 780, 270, 1665, 285);
    auto *vs = new SpinArrows(box);
    vs->setObjectName(QStringLiteral("vs") + name);
    vs->setFocusPolicy(Qt::TabFocus);
    twips.place(vs, 2610, 150, 240, 495);
    QObject::connect(vs, &SpinArrows::stepped, txt, &EntryField::spin);
    tabOrder << txt << vs;
    return txt;
}
} // namespace

frmUnit::frmUnit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmUnit"));
    setWindowTitle(DialogTitle);
    // The faces of the classic dialog font, with its metrics, so the captions fit their boxes.
    setFont(QFont(QStringLiteral("Arial"), 8));

    const grivo::TwipsPlacer twips;
    setFixedSize(twips.x(6600), twips.y(3540));
    QList<QWidget *> tabOrder;
    m_x = makeAxisColumn(twips, QStringLiteral("X"), 180, {2, 1, 3}, 330, &m_dateX, tabOrder);
    m_y = makeAxisColumn(twips, QStringLiteral("Y"), 3510, {5, 6, 4}, 300, &m_dateY, tabOrder);
    Frame7 = makeFrame(this, twips, QStringLiteral("Frame7"), 180, 2700, 6255);
    chkGrid = makeCheckBox(Frame7, twips, QStringLiteral("chkGrid"), QStringLiteral("Griglia"), 90, 330, 795);
    lblGrid = makeLabel(Frame7, twips, QStringLiteral("lblGrid"), QStringLiteral("griglia"), QRect(990, 300, 645, 285));
    lblBack = makeLabel(Frame7, twips, QStringLiteral("lblBack"), QStringLiteral("sfondo"), QRect(1740, 300, 645, 285));
    lblTitle = makeLabel(Frame7, twips, QStringLiteral("lblTitle"), QStringLiteral("grafico"), QRect(2490, 300, 645, 285));
    for (QLabel *box : {lblGrid, lblBack, lblTitle}) {
        box->setAlignment(Qt::AlignCenter);
        box->setAutoFillBackground(true);
        box->installEventFilter(this);
    }
    btnOK = makeButton(Frame7, twips, "btnOK", QStringLiteral("OK"), 3240);
    btnDraw = makeButton(Frame7, twips, "btnDraw", QStringLiteral("Disegna"), 4260);
    btnCancel = makeButton(Frame7, twips, "btnCancel", QStringLiteral("Annulla"), 5280);
    btnDraw->setEnabled(false);

    tabOrder << chkGrid << btnOK << btnDraw << btnCancel;
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (const Axis &axis : {m_x, m_y}) {
        // The fields follow the box first, so the rewriting below meets them in their new mode.
        connect(axis.chkDate, &QCheckBox::toggled, axis.txtMin, &EntryField::setDateAxis);
        connect(axis.chkDate, &QCheckBox::toggled, axis.txtMax, &EntryField::setDateAxis);
        connect(axis.chkDate, &QCheckBox::toggled, axis.txtUnit, &EntryField::setDateAxis);
        connect(axis.chkDate, &QCheckBox::toggled, this, [this, axis](bool ticked) { dateBoxToggled(axis, ticked); });
        // A completed date moves on to the next field.
        connect(axis.txtMin, &EntryField::dateCompleted, axis.txtMax, [next = axis.txtMax] { next->setFocus(Qt::TabFocusReason); });
        connect(axis.txtMax, &EntryField::dateCompleted, axis.txtUnit, [next = axis.txtUnit] { next->setFocus(Qt::TabFocusReason); });
    }
    connect(chkGrid, &QCheckBox::toggled, lblGrid, [this](bool ticked) {
        lblGrid->setText(ticked ? QStringLiteral("griglia") : QStringLiteral("assi"));
    });
    connect(btnOK, &QPushButton::clicked, this, &frmUnit::okClicked);
    connect(btnDraw, &QPushButton::clicked, this, &frmUnit::drawClicked);
    connect(btnCancel, &QPushButton::clicked, this, &frmUnit::cancelClicked);
}

frmUnit::~frmUnit() = default;

frmUnit::Axis frmUnit::makeAxisColumn(const grivo::TwipsPlacer &twips, const QString &axis, int left,
                                      std::array<int, 3> frames, int maxCaptionTop, bool *date,
                                      QList<QWidget *> &tabOrder)
{
    const auto bound = EntryField::Kind::Bound;
    Axis column{};
    column.date = date;
    column.txtMin = makeValue(this, twips, frames[0], QPoint(left, 90), QStringLiteral("Min. ") + axis, QSize(450, 300),
                              QStringLiteral("Min") + axis, bound, tabOrder);
    column.txtMax = makeValue(this, twips, frames[1], QPoint(left, 900), QStringLiteral("Max. ") + axis,
                              QSize(495, maxCaptionTop), QStringLiteral("Max") + axis, bound, tabOrder);
    column.chkDate = makeCheckBox(this, twips, QStringLiteral("chkDate") + axis,
                                  QStringLiteral("valori espressi come date"), left, 1620, 2145);
    tabOrder << column.chkDate;
    column.txtUnit = makeValue(this, twips, frames[2], QPoint(left, 1860), QStringLiteral("Unità ") + axis,
                               QSize(525, 300), QStringLiteral("Unit") + axis, EntryField::Kind::Unit, tabOrder);
    return column;
}

QString frmUnit::baseTitle()
{
    return DialogTitle;
}

frmUnit &frmUnit::instance()
{
    return s_instance.get();
}

bool frmUnit::redrawRequested()
{
    return s_instance.current() && s_instance.current()->m_redraw;
}

void frmUnit::closeInstance()
{
    // A modal loop or a wait still on the stack ends with the close; the window goes after it.
    s_instance.close([](frmUnit &unit) { unit.closeFromCode(); }, [](const frmUnit &unit) { return unit.m_waiting; });
}

void frmUnit::load(ucGrivo *target, const QString &decimalSeparator)
{
    m_target = target;
    if (m_isOpen)
        return;
    setWindowTitle(DialogTitle);
    btnDraw->setEnabled(false);
    btnCancel->setText(QStringLiteral("Annulla"));
    for (EntryField *txt : {m_x.txtMin, m_x.txtMax, m_x.txtUnit, m_y.txtMin, m_y.txtMax, m_y.txtUnit}) {
        txt->setMaxLength(NoLimit);
        txt->setDecimalSeparator(decimalSeparator);
    }
    m_dateX = target->XAsDate();
    m_dateY = target->YAsDate();
    FillControls();
    m_cancel = false;
    m_redraw = false;
    m_isOpen = true;
    // A dialog of the control's window: desktops keep such windows out of the task bar.
    create();
    if (QWindow *owner = target->window()->windowHandle())
        windowHandle()->setTransientParent(owner);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmUnit::enableDraw()
{
    btnDraw->setEnabled(true);
}

void frmUnit::FillControls()
{
    ucGrivo &target = *m_target;
    const GrivoLibrary::BusyScope busy;
    fillAxis(m_x, target.MinX(), target.MaxX(), target.UnitX());
    fillAxis(m_y, target.MinY(), target.MaxY(), target.UnitY());
    ignoringErrors([&] { chkGrid->setChecked(target.ViewGrid()); });
    setBoxColor(GridBox, target.GridColor());
    setBoxColor(BackBox, target.BackColor());
    setBoxColor(TitleBox, target.ForeColor());
    lblGrid->setText(target.ViewGrid() ? QStringLiteral("griglia") : QStringLiteral("assi"));
}

void frmUnit::fillAxis(const Axis &axis, QVariant min, QVariant max, int unit)
{
    ignoringErrors([&] {
        const double minValue = convert::toDouble(grivo::Variant::fromQVariant(min));
        const double maxValue = convert::toDouble(grivo::Variant::fromQVariant(max));
        if (*axis.date) {
            const auto minText = dateFieldText(minValue), maxText = dateFieldText(maxValue);
            if (minText && maxText) {
                axis.chkDate->setChecked(true);
                axis.txtMin->setText(*minText);
                axis.txtMax->setText(*maxText);
                return;
            }
            // A limit that is no date opens as a number, and the axis as numbers.
            *axis.date = false;
        }
        axis.chkDate->setChecked(false);
        axis.txtMin->setText(numberFieldText(minValue));
        axis.txtMax->setText(numberFieldText(maxValue));
    });
    axis.txtUnit->setText(QString::number(unit));
}

void frmUnit::dateBoxToggled(const Axis &axis, bool ticked)
{
    if (GrivoLibrary::BusyGuard)
        return;
    QString a = axis.txtMin->text(), b = axis.txtMax->text();
    fields::ConvertFieldPair(a, b);
    const double dayA = convert::leadingNumber(a), dayB = convert::leadingNumber(b);
    if (ticked) {
        const auto dateText = [](double day) {
            const QDate date = convert::dateFromSerial(day);
            return date.isValid() ? convert::shortDateTextFullYear(date) : fields::dateMask();
        };
        for (EntryField *txt : {axis.txtMin, axis.txtMax}) {
            txt->setText(fields::dateMask());
            txt->setMaxLength(10);
        }
        if (dayA >= 2)
            axis.txtMin->setText(dateText(dayA));
        if (dayB >= 2)
            axis.txtMax->setText(dateText(dayB));
    } else {
        for (EntryField *txt : {axis.txtMin, axis.txtMax}) {
            txt->clear();
            txt->setMaxLength(NoLimit);
        }
        if (dayA > 0)
            axis.txtMin->setText(a);
        if (dayB > 0)
            axis.txtMax->setText(b);
    }
    if (isVisible())
        axis.txtMin->setFocus(Qt::OtherFocusReason);
}

bool frmUnit::IsDarkColor(quint32 color)
{
    if (color == 0)
        return true;
    for (const int shift : {0, 8, 16}) {
        const quint32 channel = (color >> shift) & 0xFFu;
        if (channel >= 1 && channel <= 128)
            return true;
    }
    return false;
}

std::array<quint32, 16> frmUnit::classicPalette()
{
    // 0x00BBGGRR, in the order of the classic colour numbers.
    return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}

qint64 frmUnit::ShowColorDialog(QWidget *owner, quint32 initial, const QString &title)
{
    QList<QColor> custom;
    for (const quint32 value : classicPalette())
        custom.append(convert::colorFromValue(value));
    const auto chosen = grivo::Dialogs::current().chooseColor(convert::colorFromValue(initial), title, custom, owner);
    if (!chosen)
        return -1;
    return qint64(convert::colorValue(*chosen));
}

void frmUnit::setBoxColor(ColorBox box, quint32 color)
{
    m_colors[box] = color;
    QLabel *label = box == GridBox ? lblGrid : box == BackBox ? lblBack : lblTitle;
    QPalette palette = label->palette();
    const QColor shown = convert::colorFromValue(color);
    palette.setColor(QPalette::Window, shown);
    // A system colour is judged by what it stands for: its raw low byte is only its index.
    palette.setColor(QPalette::WindowText, IsDarkColor(convert::colorValue(shown)) ? Qt::white : Qt::black);
    label->setPalette(palette);
}

void frmUnit::chooseColor(ColorBox box)
{
    if (!m_target)
        return;
    // The chooser starts from the control's colour, not from one chosen here before.
    static const QString titles[] = {QStringLiteral("Scegli il colore di griglia"),
                                     QStringLiteral("Scegli il colore di sfondo"),
                                     QStringLiteral("Scegli il colore di grafico")};
    const quint32 current = box == GridBox ? m_target->GridColor()
                            : box == BackBox ? m_target->BackColor()
                                             : m_target->ForeColor();
    const qint64 chosen = ShowColorDialog(this, current, titles[box]);
    if (chosen > -1)
        setBoxColor(box, quint32(chosen));
}

bool frmUnit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *label = qobject_cast<QLabel *>(watched);
        if (mouse->button() == Qt::LeftButton && label && label->rect().contains(mouse->position().toPoint())) {
            chooseColor(label == lblGrid ? GridBox : label == lblBack ? BackBox : TitleBox);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmUnit::ApplySettings()
{
    if (!m_target)
        return false;
    ucGrivo &target = *m_target;
    try {
        QList<EntryField *> bad;
        for (const Axis &axis : {m_x, m_y}) {
            *axis.date = axis.chkDate->isChecked();
            if (!*axis.date)
                continue;
            for (EntryField *txt : {axis.txtMin, axis.txtMax}) {
                if (!fields::fieldDate(txt->text()))
                    bad.append(txt);
            }
        }
        if (!bad.isEmpty()) {
            EntryField *first = bad.first(); // the list is in the fields' order
            message(this, QStringLiteral("Data non valida"), grivo::Dialogs::Icon::Exclamation);
            if (!first->text().contains(QLatin1Char('/')))
                first->clear();
            first->setFocus(Qt::OtherFocusReason);
            return false;
        }

        // Dates go in as dates, read as the field shows them; numbers as their text, which the
        // properties read in the user's form and round to whole numbers.
        const auto bound = [](const EntryField *txt, bool date) {
            return date ? QVariant(*fields::fieldDate(txt->text())) : QVariant(txt->text());
        };
        target.setMinX(bound(m_x.txtMin, m_dateX));
        target.setMaxX(bound(m_x.txtMax, m_dateX));
        target.setMinY(bound(m_y.txtMin, m_dateY));
        target.setMaxY(bound(m_y.txtMax, m_dateY));

        const auto unit = [](EntryField *txt) {
            if (convert::leadingNumber(txt->text()) <= 0)
                txt->setText(QStringLiteral("1"));
            return int(convert::toLong(convert::toDouble(grivo::Variant::string(txt->text()))));
        };
        target.setUnitX(unit(m_x.txtUnit));
        target.setUnitY(unit(m_y.txtUnit));
        target.setViewGrid(chkGrid->isChecked());
        target.setGridColor(m_colors[GridBox]);
        target.setBackColor(m_colors[BackBox]);
        target.setForeColor(m_colors[TitleBox]);
        target.setXAsDate(m_dateX);
        target.setYAsDate(m_dateY);
        return true;
    } catch (const grivo::Error &error) {
        message(this, error.description(), grivo::Dialogs::Icon::Critical);
        return false;
    }
}

void frmUnit::redrawScale()
{
    const QPointer<ucGrivo> target = m_target;
    if (!target)
        return;
    if (!target->SetScaleUnit() && target && target->Errore().isEmpty())
        message(this, QStringLiteral("Coordinate non valide"), grivo::Dialogs::Icon::Critical);
}

void frmUnit::okClicked()
{
    if (!ApplySettings())
        return;
    m_redraw = false;
    const bool draw = btnDraw->isEnabled();
    closeFromCode();
    if (draw)
        redrawScale();
}

void frmUnit::drawClicked()
{
    btnDraw->setEnabled(false);
    if (ApplySettings()) {
        m_redraw = true;
        btnCancel->setText(QStringLiteral("Chiudi"));
        redrawScale();
    }
    btnDraw->setEnabled(true);
}

void frmUnit::cancelClicked()
{
    m_cancel = true;
    closeFromCode();
}

void frmUnit::reject()
{
    cancelClicked(); // Escape answers as the cancel button does
}

void frmUnit::closeFromCode()
{
    m_closingFromCode = true;
    close();
    m_closingFromCode = false;
}

void frmUnit::closeEvent(QCloseEvent *event)
{
    // Only the window's close box (or the desktop's close command) arrives without our flag.
    if (!m_closingFromCode)
        m_cancel = true;
    m_redraw = false;
    m_isOpen = false;
    event->accept();
}
