/*
 * Drives the main menu: each round updates the clock, handles a waiting key and underlines the
 * selected title in green. HandleMenuKey moves the selection or opens the submenu, and its true
 * result, which comes only from a confirmed exit, ends the loop.
 */
#include "menus/main_loop.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "menus/exit_confirm.h"
#include "menus/info_menu.h"
#include "menus/main_menu.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/bios_keys.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "screen/clock.h"

namespace velmora {
namespace {

// True when the user has confirmed the end; a refusal repaints the menu and
// keeps "Ukonceni" selected.
bool RequestExit(MenuState& state) {
  if (ConfirmExit(state)) return true;
  // The repaint removes the question and selects title 1, so "Ukonceni" is selected after it.
  DrawMainMenu(state);
  state.MainItem = kEndTitle;
  return false;
}

// One key of the main menu; true when the program is to end.
bool HandleMenuKey(MenuState& state) {
  state.Key = ReadKey();
  SetFillStyle(kSolidFill, kDarkGray);
  // Greys all underlines before the key can move the selection; RunMainMenu then draws the
  // selected one green again.
  for (int item = 1; item <= kMenuTitleCount; ++item) DrawTitleUnderline(item);
  if (state.Key == 0) {
    state.Key = ReadKey();
    if (state.Key == keys::kF10) return RequestExit(state);
    if (state.Key == keys::kRight)
      state.MainItem = state.MainItem >= kMenuTitleCount ? 1 : state.MainItem + 1;
    if (state.Key == keys::kLeft)
      state.MainItem = state.MainItem <= 1 ? kMenuTitleCount : state.MainItem - 1;
    return false;
  }
  if (state.Key == 'I' || state.Key == 'i') {
    RunInformationMenu(state);
  } else if (state.Key == 'U' || state.Key == 'u') {
    return RequestExit(state);
  } else if (state.Key == keys::kEnter) {
    if (state.MainItem == kEndTitle) return RequestExit(state);
    if (state.MainItem == kInformationTitle) RunInformationMenu(state);
  }
  return false;
}

}  // namespace

void RunMainMenu() {
  MenuState state;
  DrawMainMenu(state);
  while (true) {
    UpdateClock(kClockText.x, kClockText.y, state);
    // KeyPressed is asked first because ReadKey would wait for a key and stop the clock.
    if (KeyPressed() && HandleMenuKey(state)) return;
    SetFillStyle(kSolidFill, kGreen);
    // DrawTitleUnderline does not check its index, so the range is checked here.
    if (state.MainItem >= 1 && state.MainItem <= kMenuTitleCount)
      DrawTitleUnderline(state.MainItem);
  }
}

}  // namespace velmora
