/*
 * Scripts runs of SDL key presses, texts and drain marks, runs them through an SdlKeyTranslator
 * and compares the events that come out, as short texts, with the expected ones. A case is plain
 * data: small builders make its input, Translate gives it a translator of its own, and ExpectCases
 * compares whole lists, so an extra event fails as a missing one does. The order within a case
 * matters, since a character can take its scan from the press before it. The host's own commands
 * need no translator: the last test asks SdlHostCommand about single presses.
 */
#include "hosts/keymaps/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/keymaps/sdl_key_codes.h"
#include "runtime/bios_keys.h"
#include "support/event_text.h"

namespace velmora {
namespace {

// A place that no key of SDL's tables has (a virtual keyboard's own).
constexpr std::int32_t kSpareScancode = 250;

// What SDL's queue hands the host: a key press, a text, or the point where
// the host has drained the queue.
struct SdlInput {
  // The kind says which other field counts: key for kKeyDown, text for kText, neither for
  // kDrained.
  enum class Kind : std::uint8_t { kKeyDown, kText, kDrained };
  Kind kind = Kind::kKeyDown;
  SdlKeyDown key;
  std::string text;
};

// The scancode is the key's place and the keycode what the layout puts there. They are passed
// apart so that a case can make them differ, as a German z does on the US Y key. Modifiers are
// kSdlMod bits or-ed together, 0 for none held.
SdlInput KeyDown(std::int32_t scancode, std::int32_t keycode, std::uint16_t modifiers = 0) {
  return {SdlInput::Kind::kKeyDown, {scancode, keycode, modifiers}, {}};
}

// The bytes are copied into the item, so a short-lived buffer will do, but the pointer must not be
// null.
SdlInput TextInput(const char* utf8) {
  return {SdlInput::Kind::kText, {}, utf8};
}

SdlInput Drained() {
  return {SdlInput::Kind::kDrained, {}, {}};
}

// Feeds the input as the host does, draining at the marks and at the end.
std::vector<std::string> Translate(const std::vector<SdlInput>& input) {
  // A new translator for each run keeps an unsettled press or a dead key of one case from reaching
  // the next.
  SdlKeyTranslator translator;
  std::vector<InputEvent> events;
  for (const SdlInput& item : input) {
    switch (item.kind) {
      case SdlInput::Kind::kKeyDown:
        translator.KeyDown(item.key, events);
        break;
      case SdlInput::Kind::kText:
        translator.Text(item.text.c_str(), events);
        break;
      case SdlInput::Kind::kDrained:
        translator.Flush(events);
        break;
    }
  }
  // Settles what the last press left open: whether right Alt was Alt or AltGr depends on the text
  // after it, and here no more text can come. The case of right Alt+F without a text gets its
  // "0/33" this way.
  translator.Flush(events);
  std::vector<std::string> described;
  described.reserve(events.size());
  for (const InputEvent& event : events) described.push_back(EventText(event));
  return described;
}

// The expected events are in EventText's form and in order. An empty list means that the input
// must give no event at all, which is a result to check like the others.
struct Case {
  const char* what;
  std::vector<SdlInput> input;
  std::vector<std::string> expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A failed EXPECT lets the loop go on, so one run reports every broken case, each under its
    // own label.
    EXPECT_EQ(Translate(c.input), c.expected) << c.what;
  }
}

// Character 0 means that the scan alone tells the key. The BIOS numbers F1 to F10 in a run for
// each modifier: from 94 with Ctrl, so Ctrl+F4 is 94 + 3 = 97, and from 104 with Alt, so Alt+F7 is
// 104 + 6 = 110. F11 and F12 lie outside these runs and need entries of their own. Space is the
// one key here that also sends a text, and the pair must give a single event.
TEST(SdlKeysTest, KeysWithoutCharacterComeFromTheTable) {
  ExpectCases({
      {"Alt+F7", {KeyDown(kSdlScancodeF7, kSdlKeyF7, kSdlModLAlt)}, {"0/110"}},
      {"Ctrl+F4", {KeyDown(kSdlScancodeF4, kSdlKeyF4, kSdlModLCtrl)}, {"0/97"}},
      {"Shift+F1", {KeyDown(kSdlScancodeF1, kSdlKeyF1, kSdlModRShift)}, {"0/84"}},
      {"F10", {KeyDown(kSdlScancodeF10, kSdlKeyF10)}, {"0/68"}},
      {"F12", {KeyDown(kSdlScancodeF12, kSdlKeyF12)}, {"0/134"}},
      {"Alt+F11", {KeyDown(kSdlScancodeF11, kSdlKeyF11, kSdlModRAlt)}, {"0/139"}},
      {"End", {KeyDown(kSdlScancodeEnd, kSdlKeyEnd)}, {"0/79"}},
      {"Right", {KeyDown(kSdlScancodeRight, kSdlKeyRight)}, {"0/77"}},
      {"Shift+Right", {KeyDown(kSdlScancodeRight, kSdlKeyRight, kSdlModLShift)}, {"0/77"}},
      {"Ctrl+Home", {KeyDown(kSdlScancodeHome, kSdlKeyHome, kSdlModRCtrl)}, {"0/119"}},
      {"Ctrl+Del", {KeyDown(kSdlScancodeDelete, kSdlKeyDelete, kSdlModLCtrl)}, {"0/147"}},
      {"Esc", {KeyDown(kSdlScancodeEscape, kSdlKeyEscape)}, {"27/1"}},
      {"Enter", {KeyDown(kSdlScancodeReturn, kSdlKeyReturn)}, {"13/28"}},
      {"keypad Enter", {KeyDown(kSdlScancodeKpEnter, kSdlKeyKpEnter)}, {"13/28"}},
      {"Backspace", {KeyDown(kSdlScancodeBackspace, kSdlKeyBackspace)}, {"8/14"}},
      {"Tab", {KeyDown(kSdlScancodeTab, kSdlKeyTab)}, {"9/15"}},
      {"Shift+Tab", {KeyDown(kSdlScancodeTab, kSdlKeyTab, kSdlModLShift)}, {"0/15"}},
      {"Space and its text", {KeyDown(kSdlScancodeSpace, kSdlKeySpace), TextInput(" ")}, {"32/57"}},
      {"a key remapped to Esc goes by what it means",
       {KeyDown(kSdlScancodeCapsLock, kSdlKeyEscape)},
       {"27/1"}},
      {"modifiers alone", {KeyDown(kSdlScancodeLShift, kSdlKeyLShift, kSdlModLShift)}, {}},
  });
}

// The text decides the character and the press before it the scan: 'z' typed at the US Y key is
// 122 with Y's scan 21. A press lends its scan to one text only, so "x" after "a" has scan 0, as
// has text that came without a press. A character that code page 437 lacks gives no event, not a
// substitute.
TEST(SdlKeysTest, CharactersComeFromTextWithTheScanOfTheirKey) {
  ExpectCases({
      {"a", {KeyDown(kSdlScancodeA, 'a'), TextInput("a")}, {"97/30"}},
      {"Shift+A", {KeyDown(kSdlScancodeA, 'a', kSdlModLShift), TextInput("A")}, {"65/30"}},
      {"a German z on the US Y key", {KeyDown(kSdlScancodeY, 'z'), TextInput("z")}, {"122/21"}},
      {"a held key repeats",
       {KeyDown(kSdlScancodeA, 'a'), TextInput("a"), KeyDown(kSdlScancodeA, 'a'), TextInput("a")},
       {"97/30", "97/30"}},
      {"a typed letter in code page 437",
       {KeyDown(kSdlScancodeSemicolon, 0xF6), TextInput("\xC3\xB6")},
       {"148/39"}},
      {"no code page 437 character: nothing",
       {KeyDown(kSdlScancodeQ, 0x439), TextInput("\xD0\xB9")},
       {}},
      {"keypad digit with Num Lock",
       {KeyDown(kSdlScancodeKp1, kSdlKeyKp1, kSdlModNum), TextInput("1")},
       {"49/79"}},
      {"keypad star",
       {KeyDown(kSdlScancodeKpMultiply, kSdlKeyKpMultiply), TextInput("*")},
       {"42/55"}},
      {"the 102nd key", {KeyDown(kSdlScancodeNonUsBackslash, '<'), TextInput("<")}, {"60/86"}},
      {"text of no key press: scan 0", {TextInput("\xC3\xBC")}, {"129/0"}},
      {"input method text of several characters", {TextInput("ab")}, {"97/0", "98/0"}},
      {"a second text of one key press has no key",
       {KeyDown(kSdlScancodeA, 'a'), TextInput("a"), TextInput("x")},
       {"97/30", "120/0"}},
  });
}

// A composed character belongs to no single key: é typed with the E key is 130 with scan 0, not
// with E's 18. This must hold even when the dead key's press was never reported. Where it was,
// that press gives no event of its own, and neither a drained queue nor a press of Shift in
// between changes the result.
TEST(SdlKeysTest, DeadKeyCompositionsHaveNoScan) {
  ExpectCases({
      {"acute, e",
       {KeyDown(kSdlScancodeApostrophe, '\''), KeyDown(kSdlScancodeE, 'e'), TextInput("\xC3\xA9")},
       {"130/0"}},
      {"a dead key that shows no key press",
       {KeyDown(kSdlScancodeE, 'e'), TextInput("\xC3\xA9")},
       {"130/0"}},
      {"acute, Shift, E",
       {KeyDown(kSdlScancodeApostrophe, '\''), Drained(),
        KeyDown(kSdlScancodeLShift, kSdlKeyLShift, kSdlModLShift), Drained(),
        KeyDown(kSdlScancodeE, 'e', kSdlModLShift), TextInput("\xC3\x89")},
       {"144/0"}},
      {"the key after a composition has its scan again",
       {KeyDown(kSdlScancodeGrave, '`'), Drained(), KeyDown(kSdlScancodeA, 'a'),
        TextInput("\xC3\xA0"), Drained(), KeyDown(kSdlScancodeS, 's'), TextInput("s")},
       {"133/0", "115/31"}},
  });
}

// Ctrl with a letter gives the letter's place in the alphabet, so 'c' is 3. Character and scan
// both follow the layout's letter: 'a' at the US Q key is 1/30, with A's scan and not Q's 16.
// Where the layout has no Latin letter, as with 0x441, the key's place decides instead. Alt with a
// digit goes by the place too, from 120 for 1 to 129 for 0. A text sent along must be swallowed,
// or the program would see the key twice.
TEST(SdlKeysTest, CtrlAndAltKeysNeverAlsoType) {
  ExpectCases({
      {"Ctrl+C", {KeyDown(kSdlScancodeC, 'c', kSdlModLCtrl)}, {"3/46"}},
      {"Ctrl+A with text sent along",
       {KeyDown(kSdlScancodeA, 'a', kSdlModRCtrl), TextInput("a")},
       {"1/30"}},
      {"Ctrl+H is no Backspace", {KeyDown(kSdlScancodeH, 'h', kSdlModLCtrl)}, {"8/35"}},
      {"Ctrl+A on a French layout", {KeyDown(kSdlScancodeQ, 'a', kSdlModLCtrl)}, {"1/30"}},
      {"Ctrl+C on a Cyrillic layout",
       {KeyDown(kSdlScancodeC, 0x441, kSdlModLCtrl), TextInput("\xD1\x81")},
       {"3/46"}},
      {"Ctrl+digit types nothing", {KeyDown(kSdlScancode1, '1', kSdlModLCtrl), TextInput("1")}, {}},
      {"Alt+X with text sent along",
       {KeyDown(kSdlScancodeX, 'x', kSdlModLAlt), TextInput("x")},
       {"0/45"}},
      {"Alt+1", {KeyDown(kSdlScancode1, '1', kSdlModLAlt), TextInput("1")}, {"0/120"}},
      {"Alt+0", {KeyDown(kSdlScancode0, '0', kSdlModLAlt)}, {"0/129"}},
      {"Alt+1 on a French layout goes by the key",
       {KeyDown(kSdlScancode1, '&', kSdlModLAlt), TextInput("&")},
       {"0/120"}},
      {"Alt with a symbol types nothing",
       {KeyDown(kSdlScancodeMinus, '-', kSdlModLAlt), TextInput("-")},
       {}},
  });
}

// The press alone cannot tell Alt from AltGr; what follows it does. Another character, such as "@"
// from Q, makes it AltGr and keeps the key's scan. The key's own letter in either case, no text,
// or another press makes it Alt. The euro sign still counts as something else, so that press gives
// nothing rather than falling back to Alt+E. An unsettled press must give its event before that of
// the next key, hence 33 before 34.
TEST(SdlKeysTest, RightAltIsAltGrOnlyWhenItTypesSomethingElse) {
  ExpectCases({
      {"AltGr+Q is @ on a German layout",
       {KeyDown(kSdlScancodeQ, 'q', kSdlModRAlt), TextInput("@")},
       {"64/16"}},
      {"AltGr+7 is { on a German layout",
       {KeyDown(kSdlScancode7, '7', kSdlModMode), TextInput("{")},
       {"123/8"}},
      {"AltGr as Ctrl+Alt",
       {KeyDown(kSdlScancodeQ, 'q', kSdlModLCtrl | kSdlModRAlt), TextInput("@")},
       {"64/16"}},
      {"AltGr+E is the euro sign, outside code page 437",
       {KeyDown(kSdlScancodeE, 'e', kSdlModRAlt), TextInput("\xE2\x82\xAC")},
       {}},
      {"right Alt typing the key's own letter is Alt",
       {KeyDown(kSdlScancodeF, 'f', kSdlModRAlt), TextInput("f")},
       {"0/33"}},
      {"right Alt typing the key's own capital is Alt",
       {KeyDown(kSdlScancodeF, 'f', kSdlModRAlt | kSdlModLShift), TextInput("F")},
       {"0/33"}},
      {"right Alt typing nothing is Alt", {KeyDown(kSdlScancodeF, 'f', kSdlModRAlt)}, {"0/33"}},
      {"the next key settles right Alt",
       {KeyDown(kSdlScancodeF, 'f', kSdlModRAlt), KeyDown(kSdlScancodeG, 'g', kSdlModRAlt),
        TextInput("g")},
       {"0/33", "0/34"}},
  });
}

// A keypad key is a digit with either Num Lock or Shift, but not with both: the two together make
// keypad 1 an End, 0/79. Keypad 5 has no such second meaning and gives nothing, yet it must not be
// taken for a dead key, or the "b" after it would lose its scan 48.
TEST(SdlKeysTest, KeypadFollowsNumLockAndShift) {
  ExpectCases({
      {"keypad 1 without Num Lock", {KeyDown(kSdlScancodeKp1, kSdlKeyKp1)}, {"0/79"}},
      {"keypad 1 seen as End", {KeyDown(kSdlScancodeKp1, kSdlKeyEnd)}, {"0/79"}},
      {"Shift inverts Num Lock",
       {KeyDown(kSdlScancodeKp1, kSdlKeyKp1, kSdlModNum | kSdlModLShift)},
       {"0/79"}},
      {"Ctrl+keypad 7", {KeyDown(kSdlScancodeKp7, kSdlKeyKp7, kSdlModLCtrl)}, {"0/119"}},
      {"keypad point as Del", {KeyDown(kSdlScancodeKpPeriod, kSdlKeyKpPeriod)}, {"0/83"}},
      {"keypad 5 without Num Lock gives nothing", {KeyDown(kSdlScancodeKp5, kSdlKeyKp5)}, {}},
      {"keypad 5 without Num Lock is no dead key",
       {KeyDown(kSdlScancodeKp5, kSdlKeyKp5), KeyDown(kSdlScancodeB, 'b'), TextInput("b")},
       {"98/48"}},
  });
}

// A break is an event of its own kind, without character or scan. Pause needs Ctrl for it, while
// the Cancel key does it alone.
TEST(SdlKeysTest, CtrlBreakIsABreak) {
  ExpectCases({
      {"Ctrl+Pause", {KeyDown(kSdlScancodePause, kSdlKeyPause, kSdlModLCtrl)}, {"break"}},
      {"Cancel key", {KeyDown(kSdlScancodeCancel, kSdlKeyCancel)}, {"break"}},
      {"Pause alone", {KeyDown(kSdlScancodePause, kSdlKeyPause)}, {}},
  });
}

// Where a US keyboard has its character keys, in SDL's scan codes: the
// letters and the digits 1 to 9 each in a row.
std::int32_t UsScancodeOf(char character) {
  // SDL numbers the letters in alphabetical order, not by their place on the keyboard, so 'c' is
  // kSdlScancodeA + 2.
  if (character >= 'a' && character <= 'z') return kSdlScancodeA + (character - 'a');
  // SDL puts 0 after 9, not before 1, so '0' is left to the table below.
  if (character >= '1' && character <= '9') return kSdlScancode1 + (character - '1');
  const struct {
    char character;
    std::int32_t scancode;
  } others[] = {
      {'0', kSdlScancode0},
      {'-', kSdlScancodeMinus},
      {'=', kSdlScancodeEquals},
      {'[', kSdlScancodeLeftBracket},
      {']', kSdlScancodeRightBracket},
      {';', kSdlScancodeSemicolon},
      {'\'', kSdlScancodeApostrophe},
      {'`', kSdlScancodeGrave},
      {'\\', kSdlScancodeBackslash},
      {',', kSdlScancodeComma},
      {'.', kSdlScancodePeriod},
      {'/', kSdlScancodeSlash},
  };
  for (const auto& other : others) {
    if (other.character == character) return other.scancode;
  }
  // 0 is SDL's unknown scan code, so no real key can be mistaken for it; the caller checks for it.
  return 0;
}

// The window and the key scripts speak the same strokes for a US keyboard.
TEST(SdlKeysTest, UsCharacterKeysTypeWhatTheirScriptNamesDo) {
  for (const char character : std::string("1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./")) {
    // The same one-character string serves as the script's name for the key and as the text that
    // SDL would send.
    const char name[] = {character, '\0'};
    const std::int32_t scancode = UsScancodeOf(character);
    ASSERT_NE(scancode, 0) << name;
    const std::optional<KeyStroke> named = KeyByName(name);
    // An ASSERT, since *named below must not be reached when the name is unknown.
    ASSERT_TRUE(named.has_value()) << name;
    EXPECT_EQ(Translate({KeyDown(scancode, character), TextInput(name)}),
              std::vector<std::string>{EventText({InputEvent::Kind::kKey, *named})})
        << name;
  }
}

// Most commands have a near miss beside them that must stay kNone, so that the window takes no key
// from the program: plain Enter, Ctrl+C and Alt+R are such keys. For Ctrl+Shift+C the layout's
// letter comes first: 'c' at the B key copies and 'j' at the C key does not. Only without a Latin
// letter, as with 0x441, does C's place count.
TEST(SdlKeysTest, TheWindowsOwnKeys) {
  const struct {
    const char* what;
    SdlKeyDown key;
    HostCommand expected;
  } cases[] = {
      {"Alt+Enter",
       {kSdlScancodeReturn, kSdlKeyReturn, kSdlModLAlt},
       HostCommand::kToggleFullscreen},
      {"Alt+keypad Enter",
       {kSdlScancodeKpEnter, kSdlKeyKpEnter, kSdlModRAlt},
       HostCommand::kToggleFullscreen},
      {"Alt+Return2",
       {kSdlScancodeReturn2, kSdlKeyReturn2, kSdlModLAlt},
       HostCommand::kToggleFullscreen},
      {"Enter", {kSdlScancodeReturn, kSdlKeyReturn, 0}, HostCommand::kNone},
      {"Print Screen", {kSdlScancodePrintScreen, kSdlKeyPrintScreen, 0}, HostCommand::kScreenshot},
      {"Print Screen at a place of its own",
       {kSpareScancode, kSdlKeyPrintScreen, 0},
       HostCommand::kScreenshot},
      {"Alt+Print Screen is SysRq",
       {kSdlScancodePrintScreen, kSdlKeyPrintScreen, kSdlModLAlt},
       HostCommand::kNone},
      {"Ctrl+Shift+C", {kSdlScancodeC, 'c', kSdlModLCtrl | kSdlModLShift}, HostCommand::kCopyText},
      {"Ctrl+Shift+C on a Cyrillic layout",
       {kSdlScancodeC, 0x441, kSdlModLCtrl | kSdlModRShift},
       HostCommand::kCopyText},
      {"Ctrl+Shift+C where the layout has C elsewhere",
       {kSdlScancodeB, 'c', kSdlModRCtrl | kSdlModLShift},
       HostCommand::kCopyText},
      {"Ctrl+Shift at C's place typing another letter",
       {kSdlScancodeC, 'j', kSdlModLCtrl | kSdlModLShift},
       HostCommand::kNone},
      {"Ctrl+C", {kSdlScancodeC, 'c', kSdlModLCtrl}, HostCommand::kNone},
      {"Ctrl+Insert", {kSdlScancodeInsert, kSdlKeyInsert, kSdlModLCtrl}, HostCommand::kCopyText},
      {"Ctrl+keypad 0", {kSdlScancodeKp0, kSdlKeyInsert, kSdlModRCtrl}, HostCommand::kCopyText},
      {"Ctrl+Alt+R", {kSdlScancodeR, 'r', kSdlModLCtrl | kSdlModLAlt}, HostCommand::kRecordSession},
      {"Alt+R", {kSdlScancodeR, 'r', kSdlModLAlt}, HostCommand::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(SdlHostCommand(c.key), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
