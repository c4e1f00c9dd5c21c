/*
 * Runs the password dialog as one loop: every pass repaints the entry field from the typed text,
 * waits for a key, then edits the text, ignores the key or, on Enter, compares it with
 * EntryPassword. That global must already hold the password in its typed form, and graphics mode
 * must be open.
 */
#include "access/password_gate.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "program/password.h"
#include "runtime/bios_keys.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "runtime/program_exit.h"
#include "runtime/timing.h"
#include "screen/legend.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

void ClearField() {
  DrawFrameBox(kGateField.x1, kGateField.y1, kGateField.x2, kGateField.y2, kSolidFill, kBlack);
}

void ShowFieldText(int color, const Text& text) {
  SetColor(color);
  OutTextXY(kGateFieldText.x, kGateFieldText.y, text);
}

}  // namespace

void AskEntryPassword() {
  std::uint8_t attempts_left = 3;
  ShowLegendSet(1);
  DrawFrameBox(kGateBox.x1, kGateBox.y1, kGateBox.x2, kGateBox.y2, kInterleaveFill, kDarkGray);
  SetColor(kLightRed);
  SetTextJustify(1, 1);
  OutTextXY(kGatePrompt.x, kGatePrompt.y, "Zadejte vstupni heslo");
  Text typed;
  while (true) {
    ClearField();
    // Shows one asterisk per character typed, so a four-letter entry appears as ****.
    ShowFieldText(kWhite, Text(std::string(typed.Length(), '*')));
    const std::uint8_t key = ReadSecretKey();
    if (key == keys::kBackspace) {
      typed.RemoveLast();
    } else if (IsAlphanumeric(key)) {
      // At full capacity further characters are dropped and the text stays as it was.
      if (typed.Length() < kPasswordCapacity) typed.Append(key);
    } else if (key == keys::kEnter) {
      ClearField();
      if (typed == EntryPassword) {
        ShowFieldText(kGreen, "Spravne heslo!");
        Delay(111);
        return;
      }
      ShowFieldText(kRed, "Chybne heslo!");
      // Keeps the message up until a key is pressed. The typed text is not cleared, so the next
      // pass shows its asterisks again for editing.
      ReadKey();
      --attempts_left;
      if (attempts_left == 0) {
        ClearField();
        ShowFieldText(kLightRed, "Konec programu ...");
        Delay(777);
        CloseGraph();
        ExitProgram(0);
      }
    }
  }
}

}  // namespace velmora
