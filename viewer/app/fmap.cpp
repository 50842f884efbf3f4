// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fmap.h"

#include <grivo/EventLoop.h>
#include <grivo/GrivoError.h>
#include <grivo/GrivoVariant.h>
#include <grivo/TwipsPlacer.h>
#include <grivo/basConvert.h>
#include "basMain.h"
#include <grivo/ucGrivo.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
// Drawn from corvena.svg at build time: drawing the SVG at start-up cost more than the rest
// of the window.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/corvena/icons/corvena-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Buttons that start disabled: motorways the window does not offer until a designer has
// drawn them with the control's own route commands.
bool startsDisabled(int number)
{
    return number == 2 || number == 17 || number == 28 || number == 30 || number >= 32;
}

// Restores the pointer and the button on every way out of a motorway press, which reports
// at most one data error.
struct PressScope {
    QPushButton *button;
    bool &tracing;
    PressScope(QPushButton *b, bool &t) : button(b), tracing(t)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tracing = true;
        basMain::ReportFirstDataErrorOnly(true);
    }
    ~PressScope()
    {
        basMain::ReportFirstDataErrorOnly(false);
        QApplication::restoreOverrideCursor();
        tracing = false;
        if (button)
            button->setEnabled(true);
    }
};
} // namespace

fmap::fmap(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmap"));
    setWindowTitle(basMain::state().ProgramTitle);
    setWindowIcon(programIcon());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    const grivo::TwipsPlacer twips;
    setFixedSize(twips.x(9735), twips.y(7200));

    m_map = new ucGrivo(this);
    // The form's own font; the control maps the face to an installed one with its metrics.
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPointSizeF(8.25);
    QWidget::setFont(formFont);
    m_map->setObjectName(QStringLiteral("ucMap"));
    m_map->move(twips.x(-30), twips.y(-30));

    m_clear = makeButton(QStringLiteral("Cancella tutto"), 7140, 60, 1215, 285);
    m_drawAll = makeButton(QStringLiteral("Disegna tutto"), 8400, 60, 1215, 285);
    for (int i = 0; i < 44; ++i) {
        QPushButton *button = makeButton(QStringLiteral("A%1").arg(i + 1), i <= 21 ? 7140 : 7710, 450 + 300 * (i % 22), 495, 285);
        button->setEnabled(!startsDisabled(i + 1));
        connect(button, &QPushButton::clicked, this, [this, i] { motorwayPressed(i); });
        m_motorwayButtons.append(button);
    }
    connect(m_clear, &QPushButton::clicked, this, &fmap::clearPressed);
    connect(m_drawAll, &QPushButton::clicked, this, &fmap::drawAllPressed);
    connect(m_map, &ucGrivo::MouseDown, this,
            [this](short &button, short &shift, float &x, float &y) { onMapMouseDown(button, shift, x, y); });
    connect(m_map, &ucGrivo::FinishDrawing, this, &fmap::onFinishDrawing);

    // Last, so the stored window and its map have had the longest time to load.
    loadStoredMap();

    configureMap();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void fmap::loadStoredMap()
{
    const basMain::StoredMap stored = basMain::TakeStoredMap();
    // Without its map the window would show a blank area over its buttons: refuse to start.
    if (!stored.error.isEmpty()) {
        const bool missing = !QFileInfo::exists(basMain::StoredWindowFile());
        throw grivo::Error(missing ? 53 : 75, stored.error);
    }
    if (!stored.properties.contains(QStringLiteral("Picture")))
        throw grivo::Error(481, QStringLiteral("Il file %1 non indica la mappa da mostrare.")
                                    .arg(QDir::toNativeSeparators(basMain::StoredWindowFile())));
    // The host's extent, in hundredths of a millimetre, is the size it gives the control
    // before the control reads the rest.
    const auto twipsOf = [&](const char *key) {
        return stored.properties.read(QString::fromLatin1(key), 0).toDouble() * 1440.0 / 2540.0;
    };
    const grivo::TwipsPlacer twips;
    m_map->resize(twips.x(std::round(twipsOf("_extentx"))), twips.y(std::round(twipsOf("_extenty"))));
    m_map->ReadProperties(stored.properties);
}

QPushButton *fmap::makeButton(const QString &caption, int left, int top, int width, int height)
{
    auto *button = new QPushButton(caption, this);
    grivo::TwipsPlacer().place(button, left, top, width, height);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void fmap::configureMap()
{
    m_map->setEnableMenu(false);
    m_designMode = false;
    setWindowTitle(basMain::state().ProgramTitle);
    m_map->setDelay(0.1f);
    m_map->setDrawWidth(2);
    m_map->setForeColor(0xFF0000); // pure blue in 0x00BBGGRR
}

void fmap::motorwayPressed(int index)
{
    // One reading at a time: a press while a tracing runs is refused, so readings never
    // share or lose a result.
    if (m_tracing || basMain::state().Exiting) {
        grivo::platform::beep();
        return;
    }
    QPushButton *button = btnA(index);
    const QString tratto = QStringLiteral("A%1").arg(index + 1);
    PressScope scope(button, m_tracing);
    try {
        basMain::FocusMap();
        button->setEnabled(false);
        const short branches = basMain::CountBranches(tratto);
        for (short branch = 1; branch <= branches; ++branch) {
            // Once the window is closing nothing more is read or traced.
            if (basMain::state().Exiting)
                break;
            basMain::LoadBranch(tratto, branch);
            if (basMain::state().Exiting)
                break;
            m_map->Disegna();
        }
    } catch (const grivo::Error &) {
        // The control refused a branch (no points, for instance): the press ends quietly.
    }
}

void fmap::drawAllPressed()
{
    if (m_tracing || basMain::state().Exiting) {
        grivo::platform::beep();
        return;
    }
    m_tracing = true;
    m_map->setDelay(0);
    basMain::DrawAllMotorways();
    m_map->setDelay(0.1f);
    m_tracing = false;
    basMain::FocusMap();
}

void fmap::clearPressed()
{
    m_map->Clear();
    basMain::FocusMap();
}

void fmap::onMapMouseDown(short button, short shift, float x, float y)
{
    const QString title = basMain::state().ProgramTitle;
    if (shift == 0 && button == 1) {
        using grivo::convert::text;
        const QString shown = m_designMode ? title + QStringLiteral(" [design]") : title;
        setWindowTitle(shown + QStringLiteral(" - ") + text(grivo::Variant::single(x)) + QLatin1Char(':')
                       + text(grivo::Variant::single(y)));
    } else if (shift == 7 && button == 1) {
        const bool on = !m_map->EnableMenu();
        m_map->setEnableMenu(on);
        m_designMode = on;
        setWindowTitle(on ? title + QStringLiteral(" [design]") : title);
    }
}

void fmap::onFinishDrawing()
{
    const QString route = m_map->Tracciato();
    if (route.isEmpty())
        return;
    const QList<QPushButton *> buttons = findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton *button : buttons) {
        if (button->text() == route) {
            button->setEnabled(true);
            return;
        }
    }
}

void fmap::closeEvent(QCloseEvent *event)
{
    try {
        m_map->setFlagExit(true);
    } catch (const grivo::Error &) {
        // Closing goes on whatever the control says.
    }
    basMain::state().Exiting = true;
    basMain::ShutDown();
    event->accept();
}
