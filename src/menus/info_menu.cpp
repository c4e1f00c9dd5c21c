#include "menus/info_menu.h"

#include <array>

#include "menus/info_boxes.h"
#include "menus/main_menu.h"
#include "platform/bios_keys.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

struct SubmenuRow {
  const char* label;
  int label_y;
  int bar_y1, bar_y2;
};

constexpr std::array<SubmenuRow, 3> kRows = {
    {{"Napoveda", 38, 31, 44}, {"O programu", 50, 44, 57}, {"Autor", 62, 57, 69}}};
constexpr int kLabelX = 353;
constexpr int kBarX1 = 351;
constexpr int kBarX2 = 434;

// The key byte is compared as it comes: a scan code that equals a letter
// acts like the letter (Up/"H", Down/"P", End/"O", F7/"A").

void DrawSubmenuFrame() {
  DrawFrameBox(350, 30, 435, 70, 1, 8);
}

void DrawHighlightBar(std::uint8_t row) {
  SetFillStyle(1, 1);
  const SubmenuRow& selected = kRows[row - 1];
  Bar(kBarX1, selected.bar_y1, kBarX2, selected.bar_y2);
}

void DrawSubmenuLabels() {
  for (const SubmenuRow& row : kRows) DrawHotLabel(kLabelX, row.label_y, row.label);
}

}  // namespace

void RunInformationMenu(MenuState& state) {
  SubmenuState submenu;
  SetFillStyle(1, 1);
  DrawTitleUnderline(4);
  ShowLegendSet(3);
  LogMessage("Vyvolani podmenu Informace");
  DrawSubmenuFrame();
  if (state.SubItem > 3 || state.SubItem < 1) state.SubItem = 1;
  DrawHighlightBar(state.SubItem);
  DrawSubmenuLabels();
  do {
    UpdateClock(557, 15, state.ClockText, state);
    if (!KeyPressed()) continue;
    submenu.Key = ReadKey();
    if (submenu.Key == 0) submenu.Key = ReadKey();
    if (submenu.Key == keys::kUp) {
      state.SubItem = state.SubItem <= 1 ? 3 : state.SubItem - 1;
    } else if (submenu.Key == keys::kDown) {
      state.SubItem = state.SubItem >= 3 ? 1 : state.SubItem + 1;
    }
    DrawSubmenuFrame();
    DrawHighlightBar(state.SubItem);
    if (submenu.Key == 'A' || submenu.Key == 'a') {
      ShowAuthorInfo(state, submenu);
    } else if (submenu.Key == 'O' || submenu.Key == 'o') {
      ShowProgramInfo(state, submenu);
    } else if (submenu.Key == keys::kEnter) {
      if (state.SubItem == 2) ShowProgramInfo(state, submenu);
      if (state.SubItem == 3) ShowAuthorInfo(state, submenu);
    }
    DrawSubmenuLabels();
  } while (submenu.Key != keys::kEsc);
  DrawMainMenu(state);
  state.MainItem = 4;
}

}  // namespace velmora
