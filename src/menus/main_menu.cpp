#include "menus/main_menu.h"

#include "platform/graph.h"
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

constexpr std::array<MenuTitle, 5> kTitles = {{{"Soubor", 13},
                                               {"Nastaveni", 90},
                                               {"Pracovni nastroje", 190},
                                               {"Informace", 350},
                                               {"Ukonceni", 450}}};
constexpr int kTitleY = 17;

}  // namespace

void DrawTitleUnderline(int item) {
  const MenuUnderline& line = kTitleUnderlines[static_cast<std::size_t>(item - 1)];
  Bar(line.x1, kUnderlineY, line.x2, kUnderlineY);
}

void DrawMainMenu(MenuState& state) {
  DrawWorkspace();
  if (!DialogActive) {
    LogMessage("Zobrazeno hlavni menu");
    ShowLegendSet(2);
    state.MainItem = 1;
  }
  DrawFrameBox(9, 9, 630, 27, 9, 8);
  for (const MenuTitle& title : kTitles) DrawHotLabel(title.x, kTitleY, title.label);
  SetFillStyle(1, 8);
  for (int item = 1; item <= 5; ++item) DrawTitleUnderline(item);
}

}  // namespace velmora
