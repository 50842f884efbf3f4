#include "bas_TopMost.h"

namespace bas_TopMost {

void SetTopMost(grivo::WindowSystem::Handle window)
{
    grivo::WindowSystem::setTopmost(window, true);
}

} // namespace bas_TopMost
