/*
 * Paints the work screen with the menu bar, its titles and their underlines. The other menus call
 * it to wipe what they drew, and DialogActive decides whether that also resets the selection.
 */
#include "menus/main_menu.h"

#include <array>

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"
#include "screen/workspace.h"

namespace velmora {
namespace {

struct MenuTitle {
  const char* label;
  int x;
};

constexpr std::array<MenuTitle, kMenuTitleCount> kTitles = {{{"Soubor", 13},
                                                             {"Nastaveni", 90},
                                                             {"Pracovni nastroje", 190},
                                                             {"Informace", 350},
                                                             {"Ukonceni", 450}}};

}  // namespace

void DrawTitleUnderline(int item) {
  // Titles count from 1 and the table from 0; an item of 0 would wrap to a huge index.
  const TitleUnderline& line = kTitleUnderlines[static_cast<std::size_t>(item - 1)];
  Bar(line.x1, kTitleUnderlineY, line.x2, kTitleUnderlineY);
}

void DrawMainMenu(MenuState& state) {
  DrawWorkspace();
  // While a dialog repaints its background, log, legend and selected title stay as they are.
  if (!DialogActive) {
    LogMessage("Zobrazeno hlavni menu");
    ShowLegendSet(2);
    state.MainItem = 1;
  }
  DrawFrameBox(kMenuBar.x1, kMenuBar.y1, kMenuBar.x2, kMenuBar.y2, kInterleaveFill, kDarkGray);
  for (const MenuTitle& title : kTitles) DrawHotLabel(title.x, kMenuTitleY, title.label);
  SetFillStyle(kSolidFill, kDarkGray);
  // Leaves no title highlighted and the fill dark grey; a caller that wants a highlight sets its
  // own fill style afterwards.
  for (int item = 1; item <= kMenuTitleCount; ++item) DrawTitleUnderline(item);
}

}  // namespace velmora
