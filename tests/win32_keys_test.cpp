/*
 * Feeds hand-built window messages to Win32KeyTranslator and compares the result with the expected
 * BIOS strokes and window commands. A table case is a list of steps, each pairing a message with
 * the modifier state at that moment. Translate runs the list through a translator, flushes it and
 * flattens everything into one string, so a single comparison covers values, order and the absence
 * of extras. The last test calls Feed directly, because the closing flush would hide the moment at
 * which a held-back key is let go.
 */
#include "hosts/keymaps/win32_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Keyboard messages as a window receives them after TranslateMessage, with
// the lParam Windows gives them: repeat count 1, the scan code in bits
// 16-23, the extended bit 24, and for WM_SYSKEYDOWN with Alt the context bit 29.
using Kind = KeyMessage::Kind;

// The fields are only combined by OR, so a scan code must stay below 256 or it would run into the
// extended bit. Lparam(28, true) is 1 | 0x1C0000 | 0x1000000 = 0x11C0001. An auto-repeat is made
// by the caller, who adds bit 30.
constexpr std::uint32_t Lparam(std::uint32_t scan, bool extended = false, bool alt = false) {
  return 1 | (scan << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0);
}

// The state is given apart from the lParam, so a case can make the two disagree, as the "context
// bit alone" cases do with Alt set in bit 29 but not in the state.
struct Step {
  KeyMessage message;
  KeyState state;
};

constexpr KeyState kPlain{};
// The inner braces fill the modifiers, the outer ones the whole state; members not named keep
// their defaults.
constexpr KeyState kShift{{.shift = true}};
constexpr KeyState kCtrl{{.ctrl = true}};
constexpr KeyState kAlt{{.alt = true}};
constexpr KeyState kCtrlShift{{.shift = true, .ctrl = true}};
constexpr KeyState kCtrlAlt{{.ctrl = true, .alt = true}};
constexpr KeyState kNumLock{{.num_lock = true}};
// Has the same Ctrl and Alt as kCtrlAlt and differs only in the second member. The two must stay
// distinct: a key pressed in this state may still be followed by a character, as V is by '@'.
constexpr KeyState kAltGr{{.ctrl = true, .alt = true}, true};

// Serves for WM_SYSKEYDOWN as well: the Alt cases mark it by the context bit in the lParam, the
// state or both, not by another kind.
Step Down(std::uint32_t virtual_key, std::uint32_t lparam, KeyState state = kPlain) {
  return {{Kind::kKeyDown, virtual_key, lparam}, state};
}
// Takes one UTF-16 unit, so a character beyond 0xFFFF needs two steps, as the emoji 0xD83D 0xDE00
// does.
Step Char(std::uint32_t unit, std::uint32_t lparam, KeyState state = kPlain) {
  return {{Kind::kChar, unit, lparam}, state};
}
// The state is fixed to kAlt, since the system characters in these cases all follow a key pressed
// with Alt.
Step SysChar(std::uint32_t unit, std::uint32_t lparam) {
  return {{Kind::kSysChar, unit, lparam}, kAlt};
}
Step DeadChar(std::uint32_t unit, std::uint32_t lparam) {
  return {{Kind::kDeadChar, unit, lparam}, kPlain};
}

// The shift binds tighter than the OR, so Up(0x2C, 0) carries 0xC0000000: the two release bits and
// no scan code.
Step Up(std::uint32_t virtual_key, std::uint32_t lparam, KeyState state = kPlain) {
  // Bits 30 and 31 of a key-up: the key was down and is being released.
  return {{Kind::kKeyUp, virtual_key, lparam | 3u << 30}, state};
}

// The strokes as "character/scan" words, a break as "Break", and the window's
// own commands, in the order they came.
std::string Translate(const std::vector<Step>& steps) {
  // Created anew for each call, so a pending dead key or a held command key cannot leak from one
  // case into the next.
  Win32KeyTranslator keys;
  std::vector<InputEvent> events;
  std::string words;
  const auto add = [&words](const std::string& word) {
    if (!words.empty()) words += ' ';
    words += word;
  };
  // Clears the vector after reading it, as the same one is passed to each Feed and to Flush and an
  // event must be written only once.
  const auto take_events = [&] {
    for (const InputEvent& event : events) {
      add(event.kind == InputEvent::Kind::kBreak
              ? std::string("Break")
              : std::to_string(event.key.character) + "/" + std::to_string(event.key.scan));
    }
    events.clear();
  };
  for (const Step& step : steps) {
    // The command is the return value while strokes arrive through the vector. Taking the events
    // first puts a stroke released by this message ahead of the command it causes.
    const HostCommand command = keys.Feed(step.message, step.state, events);
    take_events();
    if (command == HostCommand::kToggleFullscreen) add("Fullscreen");
    if (command == HostCommand::kScreenshot) add("Screenshot");
    if (command == HostCommand::kCopyText) add("Copy");
    if (command == HostCommand::kRecordSession) add("Record");
  }
  // A key still waiting for its character comes out only here when no further message settles it.
  // "Ctrl+Alt+A without a character" gets its "0/30" this way.
  keys.Flush(events);
  take_events();
  return words;
}

struct Case {
  const char* what;
  std::vector<Step> steps;
  const char* strokes;
};

// The character comes from the layout and the scan code from the key's place, so AZERTY a gives
// 97/16. Characters become code page 437 codes: 0xE9 typed with one key is 130/11, while 0xE1
// composed through a dead key is 160 with scan code 0.
TEST(Win32KeysTest, RecordedMessagesGiveTheBiosStrokes) {
  // Modifiers can change the scan code too: Shift+F10 turns 68 into 93, Ctrl+Right 77 into 116 and
  // Alt+1 2 into 120. Where a key-down already decides the stroke, the character message after it
  // must add nothing, or Esc would read "27/1 27/1".
  const Case cases[] = {
      {"a", {Down('A', Lparam(30)), Char('a', Lparam(30))}, "97/30"},
      {"Shift+A",
       {Down(0x10, Lparam(42), kShift), Down('A', Lparam(30), kShift),
        Char('A', Lparam(30), kShift)},
       "65/30"},
      {"a held: the repeats",
       {Down('A', Lparam(30)), Char('a', Lparam(30)), Down('A', Lparam(30) | 1u << 30),
        Char('a', Lparam(30) | 1u << 30)},
       "97/30 97/30"},
      {"AZERTY a on the Q key's place", {Down('A', Lparam(16)), Char('a', Lparam(16))}, "97/16"},
      {"Esc, its character dropped", {Down(0x1B, Lparam(1)), Char(0x1B, Lparam(1))}, "27/1"},
      {"Enter", {Down(0x0D, Lparam(28)), Char(0x0D, Lparam(28))}, "13/28"},
      {"keypad Enter", {Down(0x0D, Lparam(28, true)), Char(0x0D, Lparam(28, true))}, "13/28"},
      {"Backspace", {Down(0x08, Lparam(14)), Char(0x08, Lparam(14))}, "8/14"},
      {"Shift+Tab", {Down(0x09, Lparam(15), kShift), Char(0x09, Lparam(15), kShift)}, "0/15"},
      {"Space", {Down(0x20, Lparam(57)), Char(' ', Lparam(57))}, "32/57"},
      {"Up in the cursor block", {Down(0x26, Lparam(72, true))}, "0/72"},
      {"Ctrl+Right", {Down(0x27, Lparam(77, true), kCtrl)}, "0/116"},
      {"keypad 8, Num Lock off", {Down(0x26, Lparam(72))}, "0/72"},
      {"keypad 8, Num Lock on",
       {Down(0x68, Lparam(72), kNumLock), Char('8', Lparam(72), kNumLock)},
       "56/72"},
      // Windows lifts Shift itself and sends the cursor key.
      {"Shift+keypad 8, Num Lock on", {Down(0x26, Lparam(72), kNumLock)}, "0/72"},
      {"F1", {Down(0x70, Lparam(59))}, "0/59"},
      {"F10 as WM_SYSKEYDOWN", {Down(0x79, Lparam(68))}, "0/68"},
      {"Shift+F10", {Down(0x79, Lparam(68), kShift)}, "0/93"},
      {"Alt+X, WM_SYSCHAR dropped",
       {Down('X', Lparam(45, false, true), kAlt), SysChar('x', Lparam(45, false, true))},
       "0/45"},
      {"Alt+F4 closes as the close button does",
       {Down(0x73, Lparam(62, false, true), kAlt)},
       "Break"},
      {"Alt+F4 held: one break",
       {Down(0x73, Lparam(62, false, true), kAlt),
        Down(0x73, Lparam(62, false, true) | 1u << 30, kAlt)},
       "Break"},
      {"Alt+F4 by the context bit alone", {Down(0x73, Lparam(62, false, true))}, "Break"},
      {"Ctrl+Alt+F4 stays the program's", {Down(0x73, Lparam(62, false, true), kAltGr)}, "0/107"},
      {"Alt+F3 stays the program's", {Down(0x72, Lparam(61, false, true), kAlt)}, "0/106"},
      {"Alt+1",
       {Down('1', Lparam(2, false, true), kAlt), SysChar('1', Lparam(2, false, true))},
       "0/120"},
      {"Ctrl+C, its control code dropped",
       {Down('C', Lparam(46), kCtrl), Char(3, Lparam(46), kCtrl)},
       "3/46"},
      {"Ctrl+Break",
       {Down(0x03, Lparam(70, true), kCtrl), Char(3, Lparam(70, true), kCtrl)},
       "Break"},
      {"Pause and Num Lock give nothing",
       {Down(0x13, Lparam(69)), Down(0x90, Lparam(69, true))},
       ""},
      {"Shift alone gives nothing", {Down(0x10, Lparam(42), kShift)}, ""},
      {"AltGr+V on a Czech layout",
       {Down(0x11, Lparam(29), kAltGr), Down(0x12, Lparam(56, true), kAltGr),
        Down('V', Lparam(47), kAltGr), Char('@', Lparam(47), kAltGr)},
       "64/47"},
      {"Ctrl+Alt+A without a character", {Down('A', Lparam(30), kAltGr)}, "0/30"},
      {"dead acute, then a",
       {Down(0xBB, Lparam(13)), DeadChar(0xB4, Lparam(13)), Down('A', Lparam(30)),
        Char(0xE1, Lparam(30))},
       "160/0"},
      {"dead acute, Shift, then E",
       {Down(0xBB, Lparam(13)), DeadChar(0xB4, Lparam(13)), Down(0x10, Lparam(42), kShift),
        Down('E', Lparam(18), kShift), Char(0xC9, Lparam(18), kShift)},
       "144/0"},
      {"e acute on the Czech 0 key", {Down('0', Lparam(11)), Char(0xE9, Lparam(11))}, "130/11"},
      {"r caron has no code page 437 code", {Down('5', Lparam(6)), Char(0x159, Lparam(6))}, ""},
      {"an emoji's surrogates, then b",
       {Char(0xD83D, 0), Char(0xDE00, 0), Down('B', Lparam(48)), Char('b', Lparam(48))},
       "98/48"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(c.steps), c.strokes) << c.what;
  }
}

// Alt+Enter comes as WM_SYSKEYDOWN with the context bit and a WM_SYSCHAR;
// Print Screen as a key-up only (the system keeps its key-down), or both
// where a key-down does come.
TEST(Win32KeysTest, TheWindowsOwnKeysBecomeCommandsAndNeverStrokes) {
  // Auto-repeats and the characters that follow a command key must vanish: without that,
  // Ctrl+Shift+C held would add "3/46" or a second "Copy". The dropping must not reach the next
  // key either, which is why "Alt+Enter, then a" leaves out the WM_SYSCHAR and still expects
  // 97/30.
  const Case cases[] = {
      {"Alt+Enter",
       {Down(0x12, Lparam(56, false, true), kAlt), Down(0x0D, Lparam(28, false, true), kAlt),
        SysChar(0x0D, Lparam(28, false, true)), Up(0x0D, Lparam(28, false, true), kAlt),
        Up(0x12, Lparam(56))},
       "Fullscreen"},
      {"Alt+keypad Enter", {Down(0x0D, Lparam(28, true, true), kAlt)}, "Fullscreen"},
      {"Alt+Enter by the context bit alone", {Down(0x0D, Lparam(28, false, true))}, "Fullscreen"},
      {"Alt+Enter held: one switch",
       {Down(0x0D, Lparam(28, false, true), kAlt), SysChar(0x0D, Lparam(28, false, true)),
        Down(0x0D, Lparam(28, false, true) | 1u << 30, kAlt),
        SysChar(0x0D, Lparam(28, false, true) | 1u << 30)},
       "Fullscreen"},
      {"Alt+Enter, then a",
       {Down(0x0D, Lparam(28, false, true), kAlt), Down('A', Lparam(30)), Char('a', Lparam(30))},
       "Fullscreen 97/30"},
      {"Enter alone is the program's", {Down(0x0D, Lparam(28)), Char(0x0D, Lparam(28))}, "13/28"},
      {"Print Screen, key-up only", {Up(0x2C, Lparam(55, true))}, "Screenshot"},
      {"Print Screen with no scan code", {Up(0x2C, 0)}, "Screenshot"},
      {"Print Screen, key-down and key-up",
       {Down(0x2C, Lparam(55, true)), Up(0x2C, Lparam(55, true))},
       "Screenshot"},
      {"Print Screen held: one file",
       {Down(0x2C, Lparam(55, true)), Down(0x2C, Lparam(55, true) | 1u << 30),
        Up(0x2C, Lparam(55, true))},
       "Screenshot"},
      {"Shift+Print Screen", {Up(0x2C, Lparam(55, true), kShift)}, "Screenshot"},
      {"Ctrl+Print Screen", {Up(0x2C, Lparam(55, true), kCtrl)}, "Screenshot"},
      {"Alt+Print Screen is the desktop's", {Up(0x2C, Lparam(55, true, true), kAlt)}, ""},
      {"keypad * is the program's",
       {Down(0x6A, Lparam(55)), Char('*', Lparam(55)), Up(0x6A, Lparam(55))},
       "42/55"},
      {"other key-ups give nothing", {Up('A', Lparam(30)), Up(0x0D, Lparam(28))}, ""},
      {"Ctrl+Shift+C held: one copy, no Ctrl+C",
       {Down('C', Lparam(46), kCtrlShift), Char(0x03, Lparam(46), kCtrlShift),
        Down('C', Lparam(46) | 1u << 30, kCtrlShift), Char(0x03, Lparam(46), kCtrlShift),
        Up('C', Lparam(46), kCtrlShift)},
       "Copy"},
      {"Ctrl+Insert",
       {Down(0x2D, Lparam(82, true), kCtrl), Up(0x2D, Lparam(82, true), kCtrl)},
       "Copy"},
      {"Ctrl+keypad 0 without Num Lock", {Down(0x2D, Lparam(82), kCtrl)}, "Copy"},
      {"Ctrl+Alt+R held: one start or stop",
       {Down('R', Lparam(19), kCtrlAlt), Down('R', Lparam(19) | 1u << 30, kCtrlAlt),
        Up('R', Lparam(19), kCtrlAlt)},
       "Record"},
      {"Ctrl+C is the program's",
       {Down('C', Lparam(46), kCtrl), Char(0x03, Lparam(46), kCtrl)},
       "3/46"},
  };
  // Translate flushes after the last step, so a stroke merely delayed behind a command would still
  // show up as an extra word.
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(c.steps), c.strokes) << c.what;
  }
}

// Drives the translator without Flush to see when the waiting key comes out, not just that it
// does.
TEST(Win32KeysTest, AnAltGrKeyWaitsForItsCharacterUntilTheQueueIsDrained) {
  Win32KeyTranslator keys;
  std::vector<InputEvent> events;
  // Down is used only for its message here; the state is passed separately and has to be repeated.
  keys.Feed(Down('Q', Lparam(16), kAltGr).message, kAltGr, events);
  EXPECT_TRUE(events.empty());
  // The next key press settles it too: Ctrl+Alt+Q gave no character.
  keys.Feed(Down(0x1B, Lparam(1)).message, kPlain, events);
  // Stops the test if the count is wrong, because the lines below index both events.
  ASSERT_EQ(events.size(), 2u);
  // The older key must come first, with character 0 and its own scan code. Esc follows in the same
  // call, as its stroke does not wait for a character message.
  EXPECT_EQ(events[0].key, (KeyStroke{0, 16}));
  EXPECT_EQ(events[1].key, (KeyStroke{27, 1}));
}

}  // namespace
}  // namespace velmora
