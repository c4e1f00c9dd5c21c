/*
 * Checks which key chords the window takes for itself and that taking them costs the program
 * nothing. The first test asks HostCommandOf about single keys with modifiers. The second runs
 * whole scripted sessions and compares the screen before and after the strokes the program would
 * otherwise have received.
 */
#include "hosts/shared/window_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/session.h"

namespace velmora {
namespace {

TEST(WindowKeysTest, OnlyTheWindowsChordsAreTheWindows) {
  struct Case {
    const char* label;
    PcKey key;
    KeyModifiers modifiers;
    HostCommand command;
  };
  // A key is its scan code and whether the E0 prefix came with it. Enter and Insert count with or
  // without the prefix, but 0x37 without it is the keypad *. Extra modifiers are not treated
  // alike: Ctrl added to Alt+Enter still switches, while Alt added to Ctrl+Shift+C leaves no
  // command.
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
      {"Ctrl+Print Screen, where the desktop keeps Print Screen",
       kPrintScreenKey,
       {.ctrl = true},
       HostCommand::kScreenshot},
      {"Alt+Print Screen is SysRq", kPrintScreenKey, {.alt = true}, HostCommand::kNone},
      {"keypad * shares the code without E0", {0x37, false}, {}, HostCommand::kNone},
      {"Alt+F10 is the program's", {0x44, false}, {.alt = true}, HostCommand::kNone},
      {"Ctrl+Shift+C", {0x2E, false}, {.shift = true, .ctrl = true}, HostCommand::kCopyText},
      {"Ctrl+C is the program's", {0x2E, false}, {.ctrl = true}, HostCommand::kNone},
      {"Ctrl+Alt+Shift+C",
       {0x2E, false},
       {.shift = true, .ctrl = true, .alt = true},
       HostCommand::kNone},
      {"Ctrl+Insert", {0x52, true}, {.ctrl = true}, HostCommand::kCopyText},
      {"Ctrl+keypad Insert", {0x52, false}, {.ctrl = true}, HostCommand::kCopyText},
      {"Shift+Insert is the program's", {0x52, true}, {.shift = true}, HostCommand::kNone},
      {"Insert alone is the program's", {0x52, true}, {}, HostCommand::kNone},
      {"Ctrl+Alt+R", {0x13, false}, {.ctrl = true, .alt = true}, HostCommand::kRecordSession},
      {"Alt+R is the program's", {0x13, false}, {.alt = true}, HostCommand::kNone},
      {"Ctrl+R is the program's", {0x13, false}, {.ctrl = true}, HostCommand::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(HostCommandOf(c.key, c.modifiers), c.command);
  }
}

// The strokes the window's chords would give the program change nothing on
// any screen that waits for particular keys, so taking them costs it nothing.
TEST(WindowKeysTest, TheProgramIgnoresWhatTheWindowsChordsWouldGiveIt) {
  struct Screen {
    const char* name;
    const char* password;
    const char* keys;
  };
  // The keys lead a new session to the named screen, where the chord is then tried.
  const std::vector<Screen> screens = {{"gate", "Heslo7", "type:ab"},
                                       {"main menu", "", "Right"},
                                       {"submenu", "", "i Down"},
                                       {"box", "", "i o"},
                                       {"exit question", "", "F10"}};
  for (const Screen& screen : screens) {
    for (const char* chord : {"Ctrl+C", "Ctrl+Ins", "Alt+R"}) {
      SCOPED_TRACE(std::string(screen.name) + " " + chord);
      // A new session for each pair keeps the effect of one chord from reaching the next check.
      Session session;
      session.WriteConfig(screen.password, true);
      // The chord stands between the two shots, so they differ only by what it did. Ending with
      // the script also shows that the chord did not make the program quit.
      ASSERT_EQ(session.Run(std::string(screen.keys) + " shot:before " + chord + " shot:after"),
                Session::kScriptEnded);
      const auto& shots = session.Host().Shots();
      // Both shots are indexed below, so a missing one must stop the test here.
      ASSERT_EQ(shots.size(), 2u);
      EXPECT_TRUE(std::ranges::equal(shots[0].frame.Pixels(), shots[1].frame.Pixels()));
    }
  }
}

}  // namespace
}  // namespace velmora
