/*
 * Tests how browser key events become the key strokes of a PC's BIOS. Each event carries a code
 * for the key's place and a key value for what the layout gives; the scan code comes from the
 * place, the character mostly from the layout. A translator remembers a dead key between calls, so
 * the composition tests feed one translator several keys, while the table gives each case a new
 * one.
 */
#include "hosts/keymaps/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/event_text.h"

namespace velmora {
namespace {

// The flags stand in the order Shift, Ctrl, Alt, Num Lock.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false, false};
constexpr KeyModifiers kCtrl{false, true, false, false};
constexpr KeyModifiers kAlt{false, false, true, false};
constexpr KeyModifiers kCtrlAlt{false, true, true, false};
constexpr KeyModifiers kNumLock{false, false, false, true};

// Gives only the events of this one keydown, since the vector is new on each call; what has to
// last between keys stays in `keys`, which the caller owns.
std::vector<InputEvent> Feed(WebKeyTranslator& keys, std::string_view code, std::string_view key,
                             KeyModifiers modifiers = kNone, bool alt_graph = false) {
  std::vector<InputEvent> events;
  keys.Feed({code, key, modifiers, alt_graph}, events);
  return events;
}

// Each stroke is a character and a scan code: {'a', 30} is the letter a at the A key's place.
// Character 0 marks a key without one, such as F10 with {0, 68}.
std::vector<InputEvent> Strokes(std::initializer_list<KeyStroke> strokes) {
  std::vector<InputEvent> events;
  for (const KeyStroke stroke : strokes) events.push_back({InputEvent::Kind::kKey, stroke});
  return events;
}

// "97/30 break" and the like: readable when a case fails.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& event : events) {
    if (!text.empty()) text += ' ';
    text += EventText(event);
  }
  return text;
}

// One keydown on its own; an empty `expected` means that the key must give no event at all.
struct KeyCase {
  const char* what;
  const char* code;
  const char* key;
  KeyModifiers modifiers;
  bool alt_graph;
  std::vector<InputEvent> expected;
};

TEST(WebKeys, OneKeydownGivesTheBiosStrokeOrTheLayoutsCharacter) {
  // Ctrl+A gives character 1, the letter's number in the alphabet, and Alt+X gives character 0
  // with scan 45. Characters are in code page 437, so é becomes 0x82, and a letter that page lacks
  // gives no event. AltGr is reported together with Ctrl and Alt, and only alt_graph tells it from
  // a real Ctrl+Alt.
  const KeyCase cases[] = {
      {"letter: its character, its place's scan", "KeyA", "a", kNone, false, Strokes({{'a', 30}})},
      {"shifted letter", "KeyA", "A", kShift, false, Strokes({{'A', 30}})},
      {"QWERTZ: the layout's letter at the Y place", "KeyY", "z", kNone, false,
       Strokes({{'z', 21}})},
      {"Ctrl+letter by place", "KeyA", "a", kCtrl, false, Strokes({{1, 30}})},
      {"Alt+letter by place", "KeyX", "x", kAlt, false, Strokes({{0, 45}})},
      {"AltGr character, not Ctrl+Alt", "KeyV", "@", kCtrlAlt, true, Strokes({{'@', 47}})},
      {"Latin-1 letter in code page 437", "Digit0", "\xC3\xA9", kNone, false,
       Strokes({{0x82, 11}})},
      {"letter code page 437 lacks", "Digit2", "\xC4\x9B", kNone, false, {}},
      {"F10", "F10", "F10", kNone, false, Strokes({{0, 68}})},
      {"Up", "ArrowUp", "ArrowUp", kNone, false, Strokes({{0, 72}})},
      {"Esc", "Escape", "Escape", kNone, false, Strokes({{27, 1}})},
      {"Enter", "Enter", "Enter", kNone, false, Strokes({{13, 28}})},
      {"Shift+Tab", "Tab", "Tab", kShift, false, Strokes({{0, 15}})},
      {"Backspace", "Backspace", "Backspace", kNone, false, Strokes({{8, 14}})},
      {"keypad digit under Num Lock", "Numpad7", "7", kNumLock, false, Strokes({{'7', 71}})},
      {"keypad Home without Num Lock", "Numpad7", "Home", kNone, false, Strokes({{0, 71}})},
      {"keypad digit where the system has no Num Lock", "Numpad7", "7", kNone, false,
       Strokes({{'7', 71}})},
      {"keypad Home under Num Lock and Shift",
       "Numpad7",
       "Home",
       {true, false, false, true},
       false,
       Strokes({{0, 71}})},
      {"a national key the BIOS lacks: its character, no scan", "IntlRo", "/", kNone, false,
       Strokes({{'/', 0}})},
      {"a modifier alone", "ShiftLeft", "Shift", kShift, false, {}},
      {"a key without a place, with a character", "", "\xC3\x9F", kNone, false,
       Strokes({{0xE1, 0}})},
      {"a key the PC lacks, without one", "MetaLeft", "Meta", kNone, false, {}},
      {"Ctrl+Break", "Pause", "Pause", kCtrl, false, {{InputEvent::Kind::kBreak, {}}}},
      {"Break reported as Cancel",
       "Pause",
       "Cancel",
       kCtrl,
       false,
       {{InputEvent::Kind::kBreak, {}}}},
  };
  for (const KeyCase& test : cases) {
    // A new translator for each case, so that no composition is carried into the next.
    WebKeyTranslator keys;
    EXPECT_EQ(Describe(Feed(keys, test.code, test.key, test.modifiers, test.alt_graph)),
              Describe(test.expected))
        << test.what;
  }
}

TEST(WebKeys, ADeadKeyComposesWithTheNextKeyUnderNoScanCode) {
  WebKeyTranslator keys;
  // The dead key gives no event yet, but the translator must remember it for the next key.
  EXPECT_TRUE(Feed(keys, "Equal", "Dead").empty());
  // The composed character belongs to two keys, so its scan code is 0 and not the 18 of the E key.
  EXPECT_EQ(Describe(Feed(keys, "KeyE", "\xC3\xA9")), Describe(Strokes({{0x82, 0}})));
  // The composition is over: the next letter has its scan code again.
  EXPECT_EQ(Describe(Feed(keys, "KeyE", "e")), Describe(Strokes({{'e', 18}})));
}

TEST(WebKeys, ATableKeyEndsAComposition) {
  WebKeyTranslator keys;
  EXPECT_TRUE(Feed(keys, "Equal", "Dead").empty());
  // Escape gives its usual stroke with scan 1 and also drops the pending dead key; otherwise the e
  // that follows would come with scan 0 in place of 18.
  EXPECT_EQ(Describe(Feed(keys, "Escape", "Escape")), Describe(Strokes({{27, 1}})));
  EXPECT_EQ(Describe(Feed(keys, "KeyE", "e")), Describe(Strokes({{'e', 18}})));
}

TEST(WebKeys, CodesNameThePlacesOfAUsKeyboard) {
  // The flag tells apart keys that share a scan code: Enter on the keypad is 28 like the main
  // Enter, but with true, and Delete is 83 with true, where the keypad's decimal key has the same
  // number.
  EXPECT_EQ(PcKeyOfCode("Escape"), (PcKey{1, false}));
  EXPECT_EQ(PcKeyOfCode("KeyM"), (PcKey{50, false}));
  EXPECT_EQ(PcKeyOfCode("F12"), (PcKey{88, false}));
  EXPECT_EQ(PcKeyOfCode("NumpadEnter"), (PcKey{28, true}));
  EXPECT_EQ(PcKeyOfCode("Delete"), (PcKey{83, true}));
  EXPECT_EQ(PcKeyOfCode("Numpad0"), (PcKey{82, false}));
  EXPECT_EQ(PcKeyOfCode("IntlBackslash"), (PcKey{86, false}));
  // A code without an entry gives an empty result. Codes are compared with their case, so "keya"
  // is not KeyA.
  EXPECT_FALSE(PcKeyOfCode("ShiftLeft"));
  EXPECT_FALSE(PcKeyOfCode(""));
  EXPECT_FALSE(PcKeyOfCode("keya"));
}

}  // namespace
}  // namespace velmora
