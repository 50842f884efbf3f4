// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#pragma once

// Private to the library: the spin arrows beside a value field of the scale settings dialog.

#include <QScrollBar>

/// A vertical scroll bar used as a pair of spin arrows. It rests at the middle of its range;
/// any move (an arrow, a click in the track, the end of a drag of the thumb) gives one step
/// in that direction, whatever the distance, and the bar returns to rest.
///
/// \code
/// connect(vsUnitX, &SpinArrows::stepped, txtUnitX, &EntryField::spin);
/// \endcode
class SpinArrows : public QScrollBar
{
    Q_OBJECT
public:
    explicit SpinArrows(QWidget *parent = nullptr);
    ~SpinArrows() override;

Q_SIGNALS:
    /// +1 for a move towards the upper arrow, -1 towards the lower one.
    void stepped(int direction);

private:
    void onValueChanged(int value);
};
