#include "bas_HandCursor.h"

namespace bas_HandCursor {

QCursor HandCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

} // namespace bas_HandCursor
