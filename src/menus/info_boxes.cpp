/*
 * Shows a box of seven text lines over the main menu and waits for Esc. Both public functions only
 * gather their lines and pass them to ShowInfoBox with their submenu row; it repaints the menu,
 * saves the area under the box, draws, waits, and puts the area and the submenu frame back. The
 * saved block and the last key live in the caller's SubmenuState, so what is left there matters to
 * the menu loop that called.
 */
#include "menus/info_boxes.h"

#include <array>

#include "deployment.h"
#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "menus/main_menu.h"
#include "menus/submenu_frame.h"
#include "program/layout.h"
#include "runtime/bios_keys.h"
#include "runtime/build_info.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "runtime/memory_block.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

struct InfoLine {
  int y;
  std::uint8_t color;
};

// Where and in which colour each of the seven lines stands, in both boxes.
constexpr std::array<InfoLine, 7> kInfoLines = {{{200, kRed},
                                                 {220, kBlack},
                                                 {235, kDarkGray},
                                                 {245, kDarkGray},
                                                 {255, kDarkGray},
                                                 {270, kWhite},
                                                 {278, kWhite}}};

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

// `row` is the submenu row that opens the box, highlighted again when it closes.
void ShowInfoBox(MenuState& menu, SubmenuState& submenu, const std::array<Text, 7>& lines,
                 std::uint8_t row) {
  // True only during the repaint, so that DrawMainMenu keeps the selected title and does not log
  // or set its own legend.
  DialogActive = true;
  DrawMainMenu(menu);
  ShowLegendSet(4);
  DialogActive = false;
  LogMessage(lines[0]);
  constexpr Box kSaved = kInfoBoxSaved;
  // Kept beside the block because freeing needs the same size; it is held in 16 bits, so the saved
  // area may take at most 65535 bytes.
  submenu.SavedImageSize =
      static_cast<std::uint16_t>(ImageSize(kSaved.x1, kSaved.y1, kSaved.x2, kSaved.y2));
  submenu.SavedImage = AllocBlock(submenu.SavedImageSize);
  // Stands right after the allocation, so that an unwinding from any later step finds the block
  // owned.
  const SavedImageRelease release{submenu};
  // Taken after the repaint and before the frame is drawn, so the block holds the picture without
  // the box.
  GetImage(kSaved.x1, kSaved.y1, kSaved.x2, kSaved.y2, submenu.SavedImage);
  DrawFrameBox(kInfoBox.x1, kInfoBox.y1, kInfoBox.x2, kInfoBox.y2, kSolidFill, kLightGray);
  // Shared drawing state: it is switched back after the lines, or later texts would be centred
  // too.
  CenterText = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DrawShadowText(kInfoBoxTextX, kInfoLines[i].y, lines[i], false, kInfoLines[i].color);
  }
  CenterText = false;
  do {
    UpdateClock(kClockText.x, kClockText.y, menu);
    if (KeyPressed()) submenu.Key = ReadKey();
  } while (submenu.Key != keys::kEsc);
  PutImage(kSaved.x1, kSaved.y1, submenu.SavedImage, 0);
  FreeBlock(submenu.SavedImage, submenu.SavedImageSize);
  submenu.SavedImage = {};
  // The Esc that closed the box must not reach RunInformationMenu, whose loop ends on the same
  // key; without this the submenu would close along with the box.
  submenu.Key = 0;
  ShowLegendSet(3);
  LogMessage("Vyvolani podmenu Informace");
  // Only the frame and the bar are redrawn here; the caller draws the row labels over them once
  // the box returns.
  DrawSubmenuFrame();
  DrawSubmenuBar(row);
}

}  // namespace

void ShowProgramInfo(MenuState& menu, SubmenuState& submenu) {
  const BuildInfo build = HostBuildInfo();
  // The order matters: line i takes its height and colour from kInfoLines[i], and the first line
  // is also logged.
  const std::array<Text, 7> lines = {
      "Informace o programu", "Velmora II", "Naprogramovano v jazyce", build.compiler,
      build.library,          "Dorvanex",   deployment::kWebAddress};
  ShowInfoBox(menu, submenu, lines, 2);
}

void ShowAuthorInfo(MenuState& menu, SubmenuState& submenu) {
  const std::array<Text, 7> lines = {"Informace o autorovi",    "Tavrin",
                                     deployment::kAuthorStreet, deployment::kAuthorDistrict,
                                     deployment::kAuthorRegion, deployment::kAuthorPhone,
                                     deployment::kAuthorEmail};
  ShowInfoBox(menu, submenu, lines, 3);
}

}  // namespace velmora
