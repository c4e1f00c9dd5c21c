#pragma once

#include "program/globals.h"

namespace velmora {

// The "O programu" and "Autor" boxes: drawn over a saved screen block, open
// until Esc, the block put back and the submenu frame redrawn with the box's
// own row highlighted.
void ShowProgramInfo(MenuState& menu, SubmenuState& submenu);
void ShowAuthorInfo(MenuState& menu, SubmenuState& submenu);

}  // namespace velmora
