#include "menus/info_boxes.h"

#include <array>

#include "deployment.h"
#include "menus/main_menu.h"
#include "platform/bios_keys.h"
#include "platform/build_info.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/memory_block.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

constexpr int kTextX = 320;

struct InfoLine {
  int y;
  std::uint8_t color;
};

// Where and in which colour each of the seven lines stands, in both boxes.
constexpr std::array<InfoLine, 7> kInfoLines = {
    {{200, 4}, {220, 0}, {235, 8}, {245, 8}, {255, 8}, {270, 15}, {278, 15}}};

struct HighlightBar {
  int x1, y1, x2, y2;
};

// A Ctrl-Break in the wait loop ends the program by unwinding through the
// box; the saved block goes with it then. The normal close frees the block
// itself and leaves nothing to release.
struct SavedImageRelease {
  SubmenuState& submenu;
  ~SavedImageRelease() {
    if (submenu.SavedImage.data() != nullptr) FreeBlock(submenu.SavedImage, submenu.SavedImageSize);
    submenu.SavedImage = {};
  }
};

void ShowInfoBox(MenuState& menu, SubmenuState& submenu, const std::array<Text, 7>& lines,
                 const HighlightBar& bar) {
  DialogActive = true;
  DrawMainMenu(menu);
  ShowLegendSet(4);
  DialogActive = false;
  LogMessage(lines[0]);
  submenu.SavedImageSize = static_cast<std::uint16_t>(ImageSize(219, 189, 421, 291));
  submenu.SavedImage = AllocBlock(submenu.SavedImageSize);
  const SavedImageRelease release{submenu};
  GetImage(219, 189, 421, 291, submenu.SavedImage);
  DrawFrameBox(220, 190, 420, 290, 1, 7);
  CenterText = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawShadowText(kTextX, kInfoLines[i].y, lines[i], false, kInfoLines[i].color);
  }
  CenterText = false;
  do {
    UpdateClock(557, 15, menu.ClockText, menu);
    if (KeyPressed()) submenu.Key = ReadKey();
  } while (submenu.Key != keys::kEsc);
  PutImage(219, 189, submenu.SavedImage, 0);
  FreeBlock(submenu.SavedImage, submenu.SavedImageSize);
  submenu.SavedImage = {};
  submenu.Key = 0;
  ShowLegendSet(3);
  LogMessage("Vyvolani podmenu Informace");
  DrawFrameBox(350, 30, 435, 70, 1, 8);
  SetFillStyle(1, 1);
  Bar(bar.x1, bar.y1, bar.x2, bar.y2);
}

}  // namespace

void ShowProgramInfo(MenuState& menu, SubmenuState& submenu) {
  const BuildInfo build = HostBuildInfo();
  const std::array<Text, 7> lines = {
      "Informace o programu", "Velmora II", "Naprogramovano v jazyce", build.compiler,
      build.library,          "Dorvanex",   deployment::kWebAddress};
  ShowInfoBox(menu, submenu, lines, {351, 44, 434, 57});
}

void ShowAuthorInfo(MenuState& menu, SubmenuState& submenu) {
  const std::array<Text, 7> lines = {"Informace o autorovi",    "Tavrin",
                                     deployment::kAuthorStreet, deployment::kAuthorDistrict,
                                     deployment::kAuthorRegion, deployment::kAuthorPhone,
                                     deployment::kAuthorEmail};
  ShowInfoBox(menu, submenu, lines, {351, 57, 434, 69});
}

}  // namespace velmora
