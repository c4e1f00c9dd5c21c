#include "access/password_gate.h"

#include "platform/bios_keys.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "platform/timing.h"
#include "program/globals.h"
#include "program/password.h"
#include "screen/legend.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

constexpr int kFieldTextX = 320;
constexpr int kFieldTextY = 120;

void ClearField() {
  DrawFrameBox(228, 112, 412, 128, 1, 0);
}

void ShowFieldText(int color, const Text& text) {
  SetColor(color);
  OutTextXY(kFieldTextX, kFieldTextY, text);
}

}  // namespace

void AskEntryPassword() {
  std::uint8_t attempts_left = 3;
  ShowLegendSet(1);
  DrawFrameBox(224, 100, 416, 132, 9, 8);
  SetColor(12);
  SetTextJustify(1, 1);
  OutTextXY(320, 106, "Zadejte vstupni heslo");
  Text typed;
  while (true) {
    ClearField();
    ShowFieldText(15, Text(std::string(typed.Length(), '*')));
    const std::uint8_t key = ReadKey();
    if (key == keys::kBackspace) {
      typed.RemoveLast();
    } else if (IsAlphanumeric(key)) {
      if (typed.Length() < kPasswordCapacity) typed.Append(key);
    } else if (key == keys::kEnter) {
      ClearField();
      if (typed == EntryPassword) {
        ShowFieldText(2, "Spravne heslo!");
        Delay(111);
        return;
      }
      ShowFieldText(4, "Chybne heslo!");
      ReadKey();
      --attempts_left;
      if (attempts_left == 0) {
        ClearField();
        ShowFieldText(12, "Konec programu ...");
        Delay(777);
        CloseGraph();
        ExitProgram(0);
      }
    }
  }
}

}  // namespace velmora
