#include "menus/exit_confirm.h"

#include "menus/main_menu.h"
#include "platform/conversions.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "screen/clock.h"
#include "screen/legend.h"
#include "screen/message_log.h"
#include "screen/primitives.h"

namespace velmora {

bool ConfirmExit(MenuState& state) {
  bool result = false;
  std::uint8_t answer = 0;
  LogMessage("Volba ukonceni programu ...");
  DialogActive = true;
  DrawMainMenu(state);
  ShowLegendSet(0);
  SetFillStyle(1, 1);
  DrawTitleUnderline(5);
  DrawFrameBox(240, 220, 400, 260, 1, 8);
  SetTextJustify(1, 1);
  SetColor(0);
  OutTextXY(321, 231, "Opravdu ukoncit?");
  SetColor(4);
  OutTextXY(320, 230, "Opravdu ukoncit?");
  SetColor(15);
  OutTextXY(320, 245, "[A/N]");
  // Every byte is an answer candidate, so scan codes that equal "A", "a",
  // "N" or "n" answer too.
  do {
    UpdateClock(557, 15, state.ClockText, state);
    if (KeyPressed()) answer = ReadKey();
  } while (UpperChar(answer) != 'A' && UpperChar(answer) != 'N');
  if (answer == 'a' || answer == 'A') result = true;
  DialogActive = false;
  return result;
}

}  // namespace velmora
