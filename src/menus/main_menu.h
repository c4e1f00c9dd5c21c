#pragma once

#include <array>

#include "program/globals.h"

namespace velmora {

struct MenuUnderline {
  int x1, x2;
};

// The underline under each title, on y 24; index 0 is title 1 ("Soubor").
inline constexpr int kUnderlineY = 24;
inline constexpr std::array<MenuUnderline, 5> kTitleUnderlines = {
    {{13, 60}, {90, 161}, {190, 326}, {350, 425}, {450, 514}}};

// Repaints the work screen and the menu bar; with no dialog active it also
// logs, highlights the main menu's legend and selects title 1.
void DrawMainMenu(MenuState& state);

// The underline of title 1..5 in the current fill style.
void DrawTitleUnderline(int item);

}  // namespace velmora
