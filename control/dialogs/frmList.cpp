// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "frmList.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

grivo::SingleWindow<frmList> frmList::s_instance;

frmList::frmList(QWidget *parent)
    : QDialog(parent)
    , lstTratto(new QListWidget(this))
    , btnOK(new QPushButton(QStringLiteral("OK"), this))
{
    lstTratto->setObjectName(QStringLiteral("lstTratto"));
    lstTratto->setSelectionMode(QAbstractItemView::SingleSelection);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstTratto);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    resize(260, 320);

    connect(btnOK, &QPushButton::clicked, this, &frmList::confirm);
    connect(lstTratto, &QListWidget::itemDoubleClicked, this, &frmList::confirm);
}

frmList::~frmList() = default;

void frmList::setRoutes(const QStringList &names)
{
    lstTratto->clear();
    lstTratto->addItems(names);
}

QString frmList::choose(bool keepOnTop)
{
    m_tracciato.clear();
    setWindowFlag(Qt::WindowStaysOnTopHint, keepOnTop);
    setWindowModality(Qt::ApplicationModal);
    lstTratto->setFocus();
    m_running = true;
    QPointer<frmList> alive(this);
    exec();
    if (!alive)
        return QString();
    m_running = false;
    return m_tracciato;
}

void frmList::confirm()
{
    const QList<QListWidgetItem *> selected = lstTratto->selectedItems();
    if (selected.isEmpty()) {
        lstTratto->setFocus();
        return;
    }
    m_tracciato = selected.first()->text();
    m_confirming = true;
    accept();
    m_confirming = false;
}

void frmList::closeEvent(QCloseEvent *event)
{
    // The close box leaves no choice behind; accept() may come through here too.
    if (!m_confirming)
        m_tracciato.clear();
    QDialog::closeEvent(event);
}

frmList &frmList::instance()
{
    return s_instance.get();
}

void frmList::closeInstance()
{
    // A modal loop still running on the stack ends with the close; the window goes once it is done.
    s_instance.close([](frmList &list) { list.close(); }, [](const frmList &list) { return list.m_running; });
}
