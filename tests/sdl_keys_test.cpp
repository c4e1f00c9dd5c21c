/*
 * Feeds made-up SDL events to a KeyTranslator and compares the keystrokes that come out, written
 * as "character/scan" in decimal, so "97/30" is an a from the A key. SDL reports a key press and
 * the text it types as separate events, and the translator has to join them, which is why most
 * cases pair a KeyDown with a TextInput. Translate plays the host's part, calling Feed for an
 * event and Flush where the queue has run dry. The tests are tables of such sequences, run by
 * ExpectCases.
 */
#include "hosts/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/bios_keys.h"
#include "support/event_text.h"

namespace velmora {
namespace {

// Marks the point where the host has drained SDL's queue.
constexpr Uint32 kDrained = SDL_USEREVENT;

// The sym is what the key means in the user's layout and the scancode is where it sits, so a case
// can set them apart: a German z is SDLK_z on SDL_SCANCODE_Y.
SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event TextInput(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // strncpy adds no terminator when it fills its limit; the event starts zeroed and the last byte
  // is left alone, so the text stays terminated.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event Drained() {
  SDL_Event event{};
  event.type = kDrained;
  return event;
}

// Feeds the events as the host does, draining at the marks and at the end.
std::vector<std::string> Translate(const std::vector<SDL_Event>& input) {
  // A translator remembers earlier presses, so each sequence gets its own and no case depends on
  // the one before.
  KeyTranslator translator;
  std::vector<InputEvent> events;
  for (const SDL_Event& event : input) {
    if (event.type == kDrained) {
      translator.Flush(events);
    } else {
      translator.Feed(event, events);
    }
  }
  // Right Alt+F with nothing after it gets no further Feed, so this flush is the last call that
  // can give its 0/33.
  translator.Flush(events);
  std::vector<std::string> described;
  for (const InputEvent& event : events) described.push_back(EventText(event));
  return described;
}

struct Case {
  const char* what;
  std::vector<SDL_Event> input;
  std::vector<std::string> expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(c.input), c.expected) << c.what;
  }
}

// These keys have a stroke without any text event, and the modifier picks another code for the
// same key: F1 with Shift is 84, F4 with Ctrl 97, F7 with Alt 110. Shift changes nothing for
// Right, which stays 77. Space is the exception that also sends text, and must still come out
// once. The Caps Lock position with the sym of Esc gives 27/1, so here the meaning of the key
// counts and not its place.
TEST(SdlKeysTest, KeysWithoutCharacterComeFromTheTable) {
  ExpectCases({
      {"Alt+F7", {KeyDown(SDL_SCANCODE_F7, SDLK_F7, KMOD_LALT)}, {"0/110"}},
      {"Ctrl+F4", {KeyDown(SDL_SCANCODE_F4, SDLK_F4, KMOD_LCTRL)}, {"0/97"}},
      {"Shift+F1", {KeyDown(SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT)}, {"0/84"}},
      {"F10", {KeyDown(SDL_SCANCODE_F10, SDLK_F10)}, {"0/68"}},
      {"F12", {KeyDown(SDL_SCANCODE_F12, SDLK_F12)}, {"0/134"}},
      {"Alt+F11", {KeyDown(SDL_SCANCODE_F11, SDLK_F11, KMOD_RALT)}, {"0/139"}},
      {"End", {KeyDown(SDL_SCANCODE_END, SDLK_END)}, {"0/79"}},
      {"Right", {KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT)}, {"0/77"}},
      {"Shift+Right", {KeyDown(SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT)}, {"0/77"}},
      {"Ctrl+Home", {KeyDown(SDL_SCANCODE_HOME, SDLK_HOME, KMOD_RCTRL)}, {"0/119"}},
      {"Ctrl+Del", {KeyDown(SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL)}, {"0/147"}},
      {"Esc", {KeyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)}, {"27/1"}},
      {"Enter", {KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN)}, {"13/28"}},
      {"keypad Enter", {KeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)}, {"13/28"}},
      {"Backspace", {KeyDown(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE)}, {"8/14"}},
      {"Tab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB)}, {"9/15"}},
      {"Shift+Tab", {KeyDown(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT)}, {"0/15"}},
      {"Space and its text", {KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE), TextInput(" ")}, {"32/57"}},
      {"a key remapped to Esc goes by what it means",
       {KeyDown(SDL_SCANCODE_CAPSLOCK, SDLK_ESCAPE)},
       {"27/1"}},
      {"modifiers alone", {KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT)}, {}},
  });
}

// The character comes from the text, converted to code page 437, and the scan from the press
// before it: ö is 148 there and its key has scan 39, giving 148/39. A press lends its scan to one
// character only, so the x after "a" has scan 0, as has text that no press came before. A
// character outside the code page gives no stroke at all, not a substitute.
TEST(SdlKeysTest, CharactersComeFromTextWithTheScanOfTheirKey) {
  ExpectCases({
      {"a", {KeyDown(SDL_SCANCODE_A, SDLK_a), TextInput("a")}, {"97/30"}},
      {"Shift+A", {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), TextInput("A")}, {"65/30"}},
      {"a German z on the US Y key", {KeyDown(SDL_SCANCODE_Y, SDLK_z), TextInput("z")}, {"122/21"}},
      {"a held key repeats",
       {KeyDown(SDL_SCANCODE_A, SDLK_a), TextInput("a"),
        KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true), TextInput("a")},
       {"97/30", "97/30"}},
      {"a typed letter in code page 437",
       {KeyDown(SDL_SCANCODE_SEMICOLON, 0xF6), TextInput("\xC3\xB6")},
       {"148/39"}},
      {"no code page 437 character: nothing",
       {KeyDown(SDL_SCANCODE_Q, 0x439), TextInput("\xD0\xB9")},
       {}},
      {"keypad digit with Num Lock",
       {KeyDown(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM), TextInput("1")},
       {"49/79"}},
      {"keypad star",
       {KeyDown(SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY), TextInput("*")},
       {"42/55"}},
      {"the 102nd key",
       {KeyDown(SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS), TextInput("<")},
       {"60/86"}},
      {"text of no key press: scan 0", {TextInput("\xC3\xBC")}, {"129/0"}},
      {"input method text of several characters", {TextInput("ab")}, {"97/0", "98/0"}},
      {"a second text of one key press has no key",
       {KeyDown(SDL_SCANCODE_A, SDLK_a), TextInput("a"), TextInput("x")},
       {"97/30", "120/0"}},
  });
}

// An accent and a letter make one character that belongs to neither key, so é is 130 with scan 0.
// The E press alone before é gives the same, while the ö above keeps its scan because its sym 0xF6
// is that very character. The accent has to be remembered across drains and a Shift press, and
// forgotten after the composition: the s that follows à is 115/31 again.
TEST(SdlKeysTest, DeadKeyCompositionsHaveNoScan) {
  ExpectCases({
      {"acute, e",
       {KeyDown(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE), KeyDown(SDL_SCANCODE_E, SDLK_e),
        TextInput("\xC3\xA9")},
       {"130/0"}},
      {"a dead key that shows no key press",
       {KeyDown(SDL_SCANCODE_E, SDLK_e), TextInput("\xC3\xA9")},
       {"130/0"}},
      {"acute, Shift, E",
       {KeyDown(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE), Drained(),
        KeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), Drained(),
        KeyDown(SDL_SCANCODE_E, SDLK_e, KMOD_LSHIFT), TextInput("\xC3\x89")},
       {"144/0"}},
      {"the key after a composition has its scan again",
       {KeyDown(SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE), Drained(), KeyDown(SDL_SCANCODE_A, SDLK_a),
        TextInput("\xC3\xA0"), Drained(), KeyDown(SDL_SCANCODE_S, SDLK_s), TextInput("s")},
       {"133/0", "115/31"}},
  });
}

// Ctrl with a letter gives the letter's place in the alphabet, so C is 3, and text sent along must
// be dropped or the key would arrive twice. Ctrl+H and Backspace share character 8 and differ only
// in scan, 35 against 14. The sym decides first: a on the French Q position is 1/30. A Cyrillic
// sym is no Latin letter, so there the scancode decides, as it does for Alt+1 when the sym is an
// ampersand.
TEST(SdlKeysTest, CtrlAndAltKeysNeverAlsoType) {
  ExpectCases({
      {"Ctrl+C", {KeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL)}, {"3/46"}},
      {"Ctrl+A with text sent along",
       {KeyDown(SDL_SCANCODE_A, SDLK_a, KMOD_RCTRL), TextInput("a")},
       {"1/30"}},
      {"Ctrl+H is no Backspace", {KeyDown(SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL)}, {"8/35"}},
      {"Ctrl+A on a French layout", {KeyDown(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL)}, {"1/30"}},
      {"Ctrl+C on a Cyrillic layout",
       {KeyDown(SDL_SCANCODE_C, 0x441, KMOD_LCTRL), TextInput("\xD1\x81")},
       {"3/46"}},
      {"Ctrl+digit types nothing",
       {KeyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL), TextInput("1")},
       {}},
      {"Alt+X with text sent along",
       {KeyDown(SDL_SCANCODE_X, SDLK_x, KMOD_LALT), TextInput("x")},
       {"0/45"}},
      {"Alt+1", {KeyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), TextInput("1")}, {"0/120"}},
      {"Alt+0", {KeyDown(SDL_SCANCODE_0, SDLK_0, KMOD_LALT)}, {"0/129"}},
      {"Alt+1 on a French layout goes by the key",
       {KeyDown(SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LALT), TextInput("&")},
       {"0/120"}},
      {"Alt with a symbol types nothing",
       {KeyDown(SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT), TextInput("-")},
       {}},
  });
}

// The press alone does not tell AltGr from Alt; the text after it does. Q followed by @ is 64/16
// with no 0/16 before it, so the Alt stroke cannot be given out until the text, another key or a
// flush settles it. Text that is the key's own letter, in either case, means Alt. The euro sign
// still counts as typed, so it yields neither a character nor Alt+E.
TEST(SdlKeysTest, RightAltIsAltGrOnlyWhenItTypesSomethingElse) {
  ExpectCases({
      {"AltGr+Q is @ on a German layout",
       {KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT), TextInput("@")},
       {"64/16"}},
      {"AltGr+7 is { on a German layout",
       {KeyDown(SDL_SCANCODE_7, SDLK_7, KMOD_MODE), TextInput("{")},
       {"123/8"}},
      {"AltGr as Ctrl+Alt",
       {KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT), TextInput("@")},
       {"64/16"}},
      {"AltGr+E is the euro sign, outside code page 437",
       {KeyDown(SDL_SCANCODE_E, SDLK_e, KMOD_RALT), TextInput("\xE2\x82\xAC")},
       {}},
      {"right Alt typing the key's own letter is Alt",
       {KeyDown(SDL_SCANCODE_F, SDLK_f, KMOD_RALT), TextInput("f")},
       {"0/33"}},
      {"right Alt typing the key's own capital is Alt",
       {KeyDown(SDL_SCANCODE_F, SDLK_f, KMOD_RALT | KMOD_LSHIFT), TextInput("F")},
       {"0/33"}},
      {"right Alt typing nothing is Alt", {KeyDown(SDL_SCANCODE_F, SDLK_f, KMOD_RALT)}, {"0/33"}},
      {"the next key settles right Alt",
       {KeyDown(SDL_SCANCODE_F, SDLK_f, KMOD_RALT), KeyDown(SDL_SCANCODE_G, SDLK_g, KMOD_RALT),
        TextInput("g")},
       {"0/33", "0/34"}},
  });
}

// Without Num Lock, or with Shift held against it, keypad 1 is End with scan 79; the digit case
// above has the same scan with character 49. Keypad 5 has no such second meaning and gives
// nothing. It must not be taken for a silent accent either, or the b after it would lose its scan
// 48.
TEST(SdlKeysTest, KeypadFollowsNumLockAndShift) {
  ExpectCases({
      {"keypad 1 without Num Lock", {KeyDown(SDL_SCANCODE_KP_1, SDLK_KP_1)}, {"0/79"}},
      {"keypad 1 seen as End", {KeyDown(SDL_SCANCODE_KP_1, SDLK_END)}, {"0/79"}},
      {"Shift inverts Num Lock",
       {KeyDown(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM | KMOD_LSHIFT)},
       {"0/79"}},
      {"Ctrl+keypad 7", {KeyDown(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_LCTRL)}, {"0/119"}},
      {"keypad point as Del", {KeyDown(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD)}, {"0/83"}},
      {"keypad 5 without Num Lock gives nothing", {KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5)}, {}},
      {"keypad 5 without Num Lock is no dead key",
       {KeyDown(SDL_SCANCODE_KP_5, SDLK_KP_5), KeyDown(SDL_SCANCODE_B, SDLK_b), TextInput("b")},
       {"98/48"}},
  });
}

// A break is an event of its own kind with no character or scan. Pause needs Ctrl for it, while
// the Cancel key gives it unaided.
TEST(SdlKeysTest, CtrlBreakIsABreak) {
  ExpectCases({
      {"Ctrl+Pause", {KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL)}, {"break"}},
      {"Cancel key", {KeyDown(SDL_SCANCODE_CANCEL, SDLK_CANCEL)}, {"break"}},
      {"Pause alone", {KeyDown(SDL_SCANCODE_PAUSE, SDLK_PAUSE)}, {}},
  });
}

// The window and the key scripts speak the same strokes for a US keyboard.
TEST(SdlKeysTest, UsCharacterKeysTypeWhatTheirScriptNamesDo) {
  for (const char character : std::string("1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./")) {
    // The same one-character string serves as SDL's key name, as the script's key name and as the
    // typed text.
    const char name[] = {character, '\0'};
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name);
    ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN) << name;
    const std::optional<KeyStroke> named = KeyByName(name);
    ASSERT_TRUE(named.has_value()) << name;
    // SDL's keycode for a printable key is its unshifted ASCII character, so the cast gives the
    // sym a US layout would send.
    EXPECT_EQ(Translate({KeyDown(scancode, static_cast<SDL_Keycode>(character)), TextInput(name)}),
              std::vector<std::string>{EventText({InputEvent::Kind::kKey, *named})})
        << name;
  }
}

}  // namespace
}  // namespace velmora
