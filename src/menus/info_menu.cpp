/*
 * Runs the Information submenu: it draws the frame, bar and labels, then polls keys to move the
 * bar or open a box until Esc. The selected row is kept in MenuState and so outlasts the submenu,
 * while the last key sits in a local SubmenuState that the boxes also read into.
 */
#include "menus/info_menu.h"

#include <array>

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "menus/info_boxes.h"
#include "menus/main_menu.h"
#include "menus/submenu_frame.h"
#include "program/layout.h"
#include "runtime/bios_keys.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

// The rows' labels, in the order of kSubmenuRows.
constexpr std::array<const char*, kSubmenuRowCount> kRowLabels = {"Napoveda", "O programu",
                                                                  "Autor"};

// The key byte is compared as it comes: a scan code that equals a letter
// acts like the letter (Up/"H", Down/"P", End/"O", F7/"A").

void DrawSubmenuLabels() {
  for (std::size_t i = 0; i < kRowLabels.size(); ++i) {
    DrawHotLabel(kSubmenuLabelX, kSubmenuRows[i].label_y, kRowLabels[i]);
  }
}

}  // namespace

void RunInformationMenu(MenuState& state) {
  SubmenuState submenu;
  SetFillStyle(kSolidFill, kBlue);
  DrawTitleUnderline(kInformationTitle);
  ShowLegendSet(3);
  LogMessage("Vyvolani podmenu Informace");
  DrawSubmenuFrame();
  // The row may come from an earlier visit; one outside the table goes back to the first before it
  // is used as an index.
  if (state.SubItem > kSubmenuRowCount || state.SubItem < 1) state.SubItem = 1;
  DrawSubmenuBar(state.SubItem);
  DrawSubmenuLabels();
  do {
    UpdateClock(kClockText.x, kClockText.y, state);
    // In a do-while, `continue` goes to the condition, which still sees the previous key; that was
    // not Esc, so polling goes on.
    if (!KeyPressed()) continue;
    submenu.Key = ReadKey();
    // An extended key arrives as 0 followed by its scan code.
    if (submenu.Key == 0) submenu.Key = ReadKey();
    if (submenu.Key == keys::kUp) {
      // Wraps around: Up from row 1 goes to row 3, and Down from row 3 to row 1.
      state.SubItem = state.SubItem <= 1 ? kSubmenuRowCount : state.SubItem - 1;
    } else if (submenu.Key == keys::kDown) {
      state.SubItem = state.SubItem >= kSubmenuRowCount ? 1 : state.SubItem + 1;
    }
    // The frame wipes the old bar, and the labels come last because the bar would cover them.
    DrawSubmenuFrame();
    DrawSubmenuBar(state.SubItem);
    if (submenu.Key == 'A' || submenu.Key == 'a') {
      ShowAuthorInfo(state, submenu);
    } else if (submenu.Key == 'O' || submenu.Key == 'o') {
      ShowProgramInfo(state, submenu);
    } else if (submenu.Key == keys::kEnter) {
      if (state.SubItem == kProgramInfoRow) ShowProgramInfo(state, submenu);
      if (state.SubItem == kAuthorRow) ShowAuthorInfo(state, submenu);
    }
    DrawSubmenuLabels();
  } while (submenu.Key != keys::kEsc);
  DrawMainMenu(state);
  // Must follow DrawMainMenu, which selects title 1 when no dialog is active.
  state.MainItem = kInformationTitle;
}

}  // namespace velmora
