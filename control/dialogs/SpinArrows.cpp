// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "SpinArrows.h"

namespace {
constexpr int Reach = 32000;
}

SpinArrows::SpinArrows(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setRange(-Reach, Reach);
    setSingleStep(1);
    setPageStep(1);
    setValue(0);
    // A drag steps once, when the thumb is let go.
    setTracking(false);
    connect(this, &QScrollBar::valueChanged, this, &SpinArrows::onValueChanged);
}

SpinArrows::~SpinArrows() = default;

void SpinArrows::onValueChanged(int value)
{
    if (value == 0)
        return;
    // The upper end is the bar's minimum, so a move up makes the value negative.
    Q_EMIT stepped(value < 0 ? 1 : -1);
    setValue(0);
}
