/*
 * Checks how key presses, as X reports them, become the character and scan pairs of the BIOS, and
 * which presses are commands to the window instead. Most cases build their presses with Press or
 * Committed; Translate feeds them in order to TranslateXKey, which appends to one event list, and
 * the events are compared as text. "97/30" is character 97 with scan 30, "0/77" a key known by its
 * scan alone, and an empty list a press that types nothing. The last test asks XHostCommand
 * instead and involves no events.
 */
#include "hosts/keymaps/x11_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/keymaps/x_keysyms.h"
#include "runtime/bios_keys.h"
#include "support/event_text.h"

namespace velmora {
namespace {

// Key codes of the X server's evdev key map (the key symbols are
// x_keysyms.h's).
enum Code : unsigned {
  // In the main block a key code is the BIOS scan plus 8: Esc is 9 for scan 1, A is 38 for scan
  // 30. The separate cursor keys break this rule, as Home is 110 but its expected scan is 71, so
  // the translation cannot just subtract.
  kEsc = 9,
  k1 = 10,
  k7 = 16,
  k0 = 19,
  kMinus = 20,
  kBackspace = 22,
  kTab = 23,
  kQ = 24,
  kE = 26,
  kR = 27,
  kY = 29,
  kReturn = 36,
  kA = 38,
  kS = 39,
  kF = 41,
  kG = 42,
  kH = 43,
  kSemicolon = 47,
  kApostrophe = 48,
  kGrave = 49,
  kShiftL = 50,
  kX = 53,
  kC = 54,
  kB = 56,
  kKpMultiply = 63,
  kSpace = 65,
  kCapsLock = 66,
  kF1 = 67,
  kF4 = 70,
  kF7 = 73,
  kF10 = 76,
  kKp7 = 79,
  kKp5 = 84,
  kKp1 = 87,
  kKp0 = 90,
  kKpDecimal = 91,
  kLessGreater = 94,
  kF11 = 95,
  kF12 = 96,
  kKpEnter = 104,
  kHome = 110,
  kRight = 114,
  kEnd = 115,
  kInsert = 118,
  kDelete = 119,
  kPrint = 107,
  kPause = 127,
  // Stands for a key at a place the BIOS keyboard lacks. What it gives must come from its symbol
  // or its text, never from its place.
  kSpare = 250,
};
// The cases fill this by position, so the order of the fields matters: {true, false, false, false,
// true} is Shift with AltGr. A new field belongs at the end, or the existing initialisers change
// their meaning.
struct Mods {
  bool shift = false, ctrl = false, alt = false, num_lock = false, level3 = false;
};
constexpr Mods kNone{};
constexpr Mods kShift{true};
constexpr Mods kCtrl{false, true};
constexpr Mods kAlt{false, false, true};
constexpr Mods kNum{false, false, false, true};
constexpr Mods kAltGr{false, false, false, false, true};

// The third-level shift (AltGr) goes into a field of its own and not among the modifiers, so AltGr
// alone does not arrive as Alt. Without `text` the press is one that produced no character, which
// several cases depend on.
XKeyPress Press(unsigned keycode, std::uint32_t keysym, Mods mods = kNone, const char* text = "") {
  XKeyPress press;
  press.keycode = keycode;
  press.keysym = keysym;
  press.modifiers = {mods.shift, mods.ctrl, mods.alt, mods.num_lock};
  press.level3 = mods.level3;
  press.text = text;
  return press;
}

// An input method's text committed on its own.
XKeyPress Committed(const char* text) {
  // With key code and symbol both 0 there is no key to take a scan from, so these characters are
  // expected with scan 0.
  return Press(0, 0, kNone, text);
}

// One press may add no event, one, or several, so the result need not be as long as the input. A
// sequence of presses shows whether an earlier one affects a later one.
std::vector<std::string> Translate(const std::vector<XKeyPress>& presses) {
  std::vector<InputEvent> events;
  for (const XKeyPress& press : presses) TranslateXKey(press, events);
  std::vector<std::string> described;
  described.reserve(events.size());
  for (const InputEvent& event : events) described.push_back(EventText(event));
  return described;
}

// An empty `expected` is a real expectation: the press must produce no event at all.
struct Case {
  const char* what;
  std::vector<XKeyPress> input;
  std::vector<std::string> expected;
};

// EXPECT rather than ASSERT, so a failing case does not hide those after it; `what` tells which
// one failed.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Translate(c.input), c.expected) << c.what;
}

// The modifier selects another scan for the same key: F7 alone would be 65, with Alt it is 110.
// Shift leaves the cursor keys as they are, so Right is 77 either way. Where a key has both a
// symbol and a text, as Esc has, only one event may come out. Caps Lock's key with the Escape
// symbol gives 27/1: here the symbol decides, not the place.
TEST(X11KeysTest, KeysWithoutCharacterComeFromTheTable) {
  ExpectCases({
      {"Alt+F7", {Press(kF7, kXkF7, kAlt)}, {"0/110"}},
      {"Ctrl+F4", {Press(kF4, kXkF4, kCtrl)}, {"0/97"}},
      {"Shift+F1", {Press(kF1, kXkF1, kShift)}, {"0/84"}},
      {"F10", {Press(kF10, kXkF10)}, {"0/68"}},
      {"F12", {Press(kF12, kXkF12)}, {"0/134"}},
      {"Alt+F11", {Press(kF11, kXkF11, kAlt)}, {"0/139"}},
      {"End", {Press(kEnd, kXkEnd)}, {"0/79"}},
      {"Right", {Press(kRight, kXkRight)}, {"0/77"}},
      {"Shift+Right", {Press(kRight, kXkRight, kShift)}, {"0/77"}},
      {"Ctrl+Home", {Press(kHome, kXkHome, kCtrl)}, {"0/119"}},
      {"Ctrl+Del", {Press(kDelete, kXkDelete, kCtrl)}, {"0/147"}},
      {"Esc and its text", {Press(kEsc, kXkEscape, kNone, "\x1b")}, {"27/1"}},
      {"Enter and its text", {Press(kReturn, kXkReturn, kNone, "\r")}, {"13/28"}},
      {"keypad Enter", {Press(kKpEnter, kXkKpEnter, kNone, "\r")}, {"13/28"}},
      {"Backspace", {Press(kBackspace, kXkBackSpace, kNone, "\b")}, {"8/14"}},
      {"Tab", {Press(kTab, kXkTab, kNone, "\t")}, {"9/15"}},
      {"Shift+Tab", {Press(kTab, kXkTab, kShift)}, {"0/15"}},
      {"Space and its text", {Press(kSpace, ' ', kNone, " ")}, {"32/57"}},
      {"a key remapped to Esc goes by what it means", {Press(kCapsLock, kXkEscape)}, {"27/1"}},
      {"Caps Lock", {Press(kCapsLock, kXkCapsLock)}, {}},
      {"modifiers alone", {Press(kShiftL, kXkShiftL, kShift)}, {}},
      {"a virtual keyboard's Home at a place of its own", {Press(kSpare, kXkHome)}, {"0/71"}},
  });
}

// The character is taken from the text and the scan from the place of the key: z typed on key code
// 29 is 122 with scan 29 - 8 = 21. The text is UTF-8 and is converted to code page 437, so the two
// bytes C3 B6 become the single character 148. A character the code page lacks is dropped, not
// replaced.
TEST(X11KeysTest, CharactersComeWithTheScanOfTheirKey) {
  ExpectCases({
      {"a", {Press(kA, 'a', kNone, "a")}, {"97/30"}},
      {"Shift+A", {Press(kA, 'a', kShift, "A")}, {"65/30"}},
      {"a German z on the US Y key", {Press(kY, 'z', kNone, "z")}, {"122/21"}},
      {"a held key repeats",
       {Press(kA, 'a', kNone, "a"), Press(kA, 'a', kNone, "a")},
       {"97/30", "97/30"}},
      {"a typed letter in code page 437",
       {Press(kSemicolon, kXkOdiaeresis, kNone, "\xC3\xB6")},
       {"148/39"}},
      {"no code page 437 character: nothing",
       {Press(kQ, kXkCyrillicShorti, kNone, "\xD0\xB9")},
       {}},
      {"keypad digit with Num Lock", {Press(kKp1, kXkKpEnd, kNum, "1")}, {"49/79"}},
      {"keypad star", {Press(kKpMultiply, kXkKpMultiply, kNone, "*")}, {"42/55"}},
      {"the 102nd key", {Press(kLessGreater, '<', kNone, "<")}, {"60/86"}},
      {"a key without a character types nothing", {Press(kS, 's')}, {}},
      {"a key the BIOS did not have types its text without a scan",
       {Press(kSpare, 0x20AC, kNone, "\xC3\xA7")},
       {"135/0"}},
  });
}

// A letter key whose text is another letter than its symbol counts as composed: E giving C3 A9 is
// 130/0, without the scan 18 of its key. The odiaeresis key above keeps its scan because there
// symbol and text agree. The last case makes sure that the missing scan does not carry over to the
// next key.
TEST(X11KeysTest, InputMethodCompositionsHaveNoScan) {
  ExpectCases({
      {"acute, e: the dead key's press is the input method's", {Committed("\xC3\xA9")}, {"130/0"}},
      {"input method text of several characters", {Committed("ab")}, {"97/0", "98/0"}},
      {"a letter key typing another letter composed it",
       {Press(kE, 'e', kNone, "\xC3\xA9")},
       {"130/0"}},
      {"a dead key without an input method types nothing", {Press(kApostrophe, kXkDeadAcute)}, {}},
      {"the key after a composition has its scan again",
       {Committed("\xC3\xA0"), Press(kS, 's', kNone, "s")},
       {"133/0", "115/31"}},
  });
}

// Ctrl and Alt go by the letter the layout gives the key: on a French layout the key at Q's place
// means A, so Ctrl gives 1/30 and not scan 16. A symbol that is no Latin letter falls back to the
// place, hence 3/46 for the Cyrillic key at C's place. Digits with Alt go by the place too, since
// the French 1 key has the symbol &.
TEST(X11KeysTest, CtrlAndAltKeysNeverAlsoType) {
  ExpectCases({
      {"Ctrl+C", {Press(kC, 'c', kCtrl, "\x03")}, {"3/46"}},
      {"Ctrl+H is no Backspace", {Press(kH, 'h', kCtrl, "\b")}, {"8/35"}},
      {"Ctrl+A on a French layout", {Press(kQ, 'a', kCtrl, "\x01")}, {"1/30"}},
      {"Ctrl+C on a Cyrillic layout", {Press(kC, kXkCyrillicEs, kCtrl, "\xD1\x81")}, {"3/46"}},
      {"Ctrl+digit types nothing", {Press(k1, '1', kCtrl, "1")}, {}},
      {"Alt+X", {Press(kX, 'x', kAlt, "x")}, {"0/45"}},
      {"Alt+1", {Press(k1, '1', kAlt, "1")}, {"0/120"}},
      {"Alt+0", {Press(k0, '0', kAlt, "0")}, {"0/129"}},
      {"Alt+1 on a French layout goes by the key", {Press(k1, '&', kAlt, "&")}, {"0/120"}},
      {"Alt with a symbol types nothing", {Press(kMinus, '-', kAlt, "-")}, {}},
  });
}

// Whether AltGr acts as Alt depends on what the key typed. A character other than the key's own is
// typed with the key's scan, even with Ctrl held; the key's own letter in either case, or no text,
// makes it Alt, so F gives 0/33. The euro sign must give nothing at all, neither a character nor
// Alt+E.
TEST(X11KeysTest, AltGrTypesItsCharacterOrIsAlt) {
  ExpectCases({
      {"AltGr+Q is @ on a German layout", {Press(kQ, 'q', kAltGr, "@")}, {"64/16"}},
      {"AltGr+7 is { on a German layout", {Press(k7, '7', kAltGr, "{")}, {"123/8"}},
      {"AltGr with Ctrl", {Press(kQ, 'q', {false, true, false, false, true}, "@")}, {"64/16"}},
      {"AltGr+E is the euro sign, outside code page 437",
       {Press(kE, 'e', kAltGr, "\xE2\x82\xAC")},
       {}},
      {"AltGr typing the key's own letter is Alt", {Press(kF, 'f', kAltGr, "f")}, {"0/33"}},
      {"AltGr typing the key's own capital is Alt",
       {Press(kF, 'f', {true, false, false, false, true}, "F")},
       {"0/33"}},
      {"AltGr typing nothing is Alt", {Press(kF, 'f', kAltGr)}, {"0/33"}},
      {"each key settles its own",
       {Press(kF, 'f', kAltGr), Press(kG, 'g', kAltGr, "g")},
       {"0/33", "0/34"}},
  });
}

// The same key has scan 79 in both its roles: with Num Lock it is 49/79, as End it is 0/79. Keypad
// 5 as a cursor key has no event, and the b after it must still come with its scan 48, not as a
// composed character.
TEST(X11KeysTest, KeypadFollowsNumLockAndShift) {
  ExpectCases({
      {"keypad 1 without Num Lock", {Press(kKp1, kXkKpEnd)}, {"0/79"}},
      {"Shift inverts Num Lock", {Press(kKp1, kXkKpEnd, {true, false, false, true}, "")}, {"0/79"}},
      {"Ctrl+keypad 7", {Press(kKp7, kXkKpHome, kCtrl)}, {"0/119"}},
      {"keypad point as Del", {Press(kKpDecimal, kXkKpDelete)}, {"0/83"}},
      {"keypad 5 without Num Lock gives nothing", {Press(kKp5, kXkKpBegin)}, {}},
      {"keypad 5 without Num Lock is no dead key",
       {Press(kKp5, kXkKpBegin), Press(kB, 'b', kNone, "b")},
       {"98/48"}},
  });
}

// A break is an event of its own kind, without character or scan. Pause needs Ctrl for it, while
// the Cancel symbol is enough by itself.
TEST(X11KeysTest, CtrlBreakIsABreak) {
  ExpectCases({
      {"Ctrl+Pause", {Press(kPause, kXkPause, kCtrl)}, {"break"}},
      {"Cancel key", {Press(kSpare, kXkCancel)}, {"break"}},
      {"Pause alone", {Press(kPause, kXkPause)}, {}},
  });
}

// The window and the key scripts speak the same strokes for a US keyboard:
// the main block's key codes are the make codes the scripts name.
TEST(X11KeysTest, UsCharacterKeysTypeWhatTheirScriptNamesDo) {
  // Pressed without Shift, each key has the same string as its script name and as its text. The
  // ASSERT has to come before the stroke is used, since an unknown name leaves it empty.
  for (const char character : std::string("1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./")) {
    const char name[] = {character, '\0'};
    const std::optional<KeyStroke> named = KeyByName(name);
    ASSERT_TRUE(named.has_value()) << name;
    // Turns the scan back into a key code: a has scan 30, so the key code is 38.
    const XKeyPress press =
        Press(named->scan + 8u, static_cast<std::uint8_t>(character), kNone, name);
    EXPECT_EQ(Translate({press}),
              std::vector<std::string>{EventText({InputEvent::Kind::kKey, *named})})
        << name;
  }
}

// Neighbouring presses that must stay with the program are listed as kNone, such as Ctrl+C, which
// is a key of the program, beside Ctrl+Shift+C, which copies. The copy key follows the layout's
// letter and uses C's place only when the symbol is not Latin: j at that place does nothing.
TEST(X11KeysTest, TheWindowsOwnKeys) {
  const struct {
    const char* what;
    XKeyPress press;
    HostCommand expected;
  } cases[] = {
      {"Alt+Enter", Press(kReturn, kXkReturn, kAlt), HostCommand::kToggleFullscreen},
      {"Alt+keypad Enter", Press(kKpEnter, kXkKpEnter, kAlt), HostCommand::kToggleFullscreen},
      {"Enter", Press(kReturn, kXkReturn), HostCommand::kNone},
      {"Print Screen", Press(kPrint, kXkPrint), HostCommand::kScreenshot},
      {"Ctrl+Print Screen", Press(kPrint, kXkPrint, kCtrl), HostCommand::kScreenshot},
      {"Print Screen at a place of its own", Press(kSpare, kXkPrint), HostCommand::kScreenshot},
      {"Alt+Print Screen is SysRq", Press(kPrint, kXkPrint, kAlt), HostCommand::kNone},
      {"Ctrl+Shift+C", Press(kC, 'c', {true, true}), HostCommand::kCopyText},
      {"Ctrl+Shift+C on a Cyrillic layout", Press(kC, kXkCyrillicEs, {true, true}),
       HostCommand::kCopyText},
      {"Ctrl+Shift+C where the layout has C elsewhere", Press(kB, 'c', {true, true}),
       HostCommand::kCopyText},
      {"Ctrl+Shift at C's place typing another letter", Press(kC, 'j', {true, true}),
       HostCommand::kNone},
      {"Ctrl+C", Press(kC, 'c', kCtrl), HostCommand::kNone},
      {"Ctrl+Insert", Press(kInsert, kXkInsert, kCtrl), HostCommand::kCopyText},
      {"Ctrl+keypad 0", Press(kKp0, kXkKpInsert, kCtrl), HostCommand::kCopyText},
      {"Ctrl+Alt+R", Press(kR, 'r', {false, true, true}), HostCommand::kRecordSession},
      {"Alt+R", Press(kR, 'r', kAlt), HostCommand::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(XHostCommand(c.press), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
