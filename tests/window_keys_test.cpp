#include "hosts/shared/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(WindowKeysTest, OnlyAltEnterAndPrintScreenAreTheWindows) {
  struct Case {
    const char* label;
    PcKey key;
    KeyModifiers modifiers;
    HostCommand command;
  };
  const std::vector<Case> cases = {
      {"Alt+Enter", {0x1C, false}, {.alt = true}, HostCommand::kToggleFullscreen},
      {"Alt+keypad Enter", {0x1C, true}, {.alt = true}, HostCommand::kToggleFullscreen},
      {"Ctrl+Alt+Enter",
       {0x1C, false},
       {.ctrl = true, .alt = true},
       HostCommand::kToggleFullscreen},
      {"Enter alone is the program's", {0x1C, false}, {}, HostCommand::kNone},
      {"Ctrl+Enter is the program's", {0x1C, false}, {.ctrl = true}, HostCommand::kNone},
      {"Print Screen", kPrintScreenKey, {}, HostCommand::kScreenshot},
      {"Shift+Print Screen", kPrintScreenKey, {.shift = true}, HostCommand::kScreenshot},
      {"Alt+Print Screen is SysRq", kPrintScreenKey, {.alt = true}, HostCommand::kNone},
      {"keypad * shares the code without E0", {0x37, false}, {}, HostCommand::kNone},
      {"Alt+F10 is the program's", {0x44, false}, {.alt = true}, HostCommand::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(HostCommandOf(c.key, c.modifiers), c.command);
  }
}

}  // namespace
}  // namespace velmora
