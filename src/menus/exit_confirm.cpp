/*
 * Draws the exit question over a repainted main menu and polls the keyboard until it is answered,
 * keeping the clock running meanwhile.
 */
#include "menus/exit_confirm.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "menus/main_menu.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"
#include "text/conversions.h"

namespace velmora {

bool ConfirmExit(MenuState& state) {
  bool result = false;
  std::uint8_t answer = 0;
  LogMessage("Volba ukonceni programu ...");
  // Set before DrawMainMenu, which would otherwise log, change the legend and select title 1.
  DialogActive = true;
  DrawMainMenu(state);
  ShowLegendSet(0);
  SetFillStyle(kSolidFill, kBlue);
  DrawTitleUnderline(kEndTitle);
  DrawFrameBox(kExitBox.x1, kExitBox.y1, kExitBox.x2, kExitBox.y2, kSolidFill, kDarkGray);
  SetTextJustify(1, 1);
  SetColor(kBlack);
  // The black copy, one pixel right and down, is the shadow; it comes first so that the red text
  // lies over it.
  OutTextXY(kExitQuestion.x + 1, kExitQuestion.y + 1, "Opravdu ukoncit?");
  SetColor(kRed);
  OutTextXY(kExitQuestion.x, kExitQuestion.y, "Opravdu ukoncit?");
  SetColor(kWhite);
  OutTextXY(kExitHint.x, kExitHint.y, "[A/N]");
  // Every byte is an answer candidate, so scan codes that equal "A", "a",
  // "N" or "n" answer too.
  do {
    UpdateClock(kClockText.x, kClockText.y, state);
    if (KeyPressed()) answer = ReadKey();
  } while (UpperChar(answer) != 'A' && UpperChar(answer) != 'N');
  // The loop lets only A or N through, in either case, so anything else here is a refusal.
  if (answer == 'a' || answer == 'A') result = true;
  DialogActive = false;
  return result;
}

}  // namespace velmora
