#pragma once

#include <QCursor>

/// The pointer links show under the mouse.
namespace bas_HandCursor {

QCursor HandCursor();

} // namespace bas_HandCursor
