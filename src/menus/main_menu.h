#pragma once

#include "program/globals.h"

namespace velmora {

// Repaints the work screen and the menu bar; with no dialog active it also
// logs, highlights the main menu's legend and selects title 1.
void DrawMainMenu(MenuState& state);

// The underline of title 1..5 in the current fill style.
void DrawTitleUnderline(int item);

}  // namespace velmora
