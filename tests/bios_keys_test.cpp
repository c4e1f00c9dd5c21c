/*
 * Pins down how keys become BIOS keystrokes, pairs of a character code and a scan code. Three
 * routes are compared with fixed tables: from a key's name (KeyByName), from a typed character
 * (ScanOfAscii), and from a key's place on the keyboard together with the modifiers (BiosStroke).
 * The routes must agree where they overlap; Ctrl+A, for instance, is character 1 with scan 30 both
 * by name and by place.
 */
#include "runtime/bios_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmora {
namespace {

// One expected translation. A character of 0 means that the key has no character code, so the scan
// alone identifies it.
struct NameCase {
  const char* name;
  std::uint8_t character;
  std::uint8_t scan;
};

// The function keys come in runs: F1 to F10 are 59 to 68, with Shift 84 to 93, with Ctrl 94 to 103
// and with Alt 104 to 113. F11 and F12 stand outside these runs, in pairs from 133 to 140, so
// arithmetic from F10 would give them wrong codes.
TEST(BiosKeysTest, NamedKeysGiveTheBiosCodes) {
  for (const NameCase& c : {
           NameCase{"Esc", 27, 1},         NameCase{"Enter", 13, 28},
           NameCase{"Backspace", 8, 14},   NameCase{"Tab", 9, 15},
           NameCase{"Shift+Tab", 0, 15},   NameCase{"Space", 32, 57},
           NameCase{"F1", 0, 59},          NameCase{"F2", 0, 60},
           NameCase{"F3", 0, 61},          NameCase{"F4", 0, 62},
           NameCase{"F5", 0, 63},          NameCase{"F6", 0, 64},
           NameCase{"F7", 0, 65},          NameCase{"F8", 0, 66},
           NameCase{"F9", 0, 67},          NameCase{"F10", 0, 68},
           NameCase{"F11", 0, 133},        NameCase{"F12", 0, 134},
           NameCase{"Shift+F1", 0, 84},    NameCase{"Shift+F2", 0, 85},
           NameCase{"Shift+F3", 0, 86},    NameCase{"Shift+F4", 0, 87},
           NameCase{"Shift+F5", 0, 88},    NameCase{"Shift+F6", 0, 89},
           NameCase{"Shift+F7", 0, 90},    NameCase{"Shift+F8", 0, 91},
           NameCase{"Shift+F9", 0, 92},    NameCase{"Shift+F10", 0, 93},
           NameCase{"Shift+F11", 0, 135},  NameCase{"Shift+F12", 0, 136},
           NameCase{"Ctrl+F1", 0, 94},     NameCase{"Ctrl+F2", 0, 95},
           NameCase{"Ctrl+F3", 0, 96},     NameCase{"Ctrl+F4", 0, 97},
           NameCase{"Ctrl+F5", 0, 98},     NameCase{"Ctrl+F6", 0, 99},
           NameCase{"Ctrl+F7", 0, 100},    NameCase{"Ctrl+F8", 0, 101},
           NameCase{"Ctrl+F9", 0, 102},    NameCase{"Ctrl+F10", 0, 103},
           NameCase{"Ctrl+F11", 0, 137},   NameCase{"Ctrl+F12", 0, 138},
           NameCase{"Alt+F1", 0, 104},     NameCase{"Alt+F2", 0, 105},
           NameCase{"Alt+F3", 0, 106},     NameCase{"Alt+F4", 0, 107},
           NameCase{"Alt+F5", 0, 108},     NameCase{"Alt+F6", 0, 109},
           NameCase{"Alt+F7", 0, 110},     NameCase{"Alt+F8", 0, 111},
           NameCase{"Alt+F9", 0, 112},     NameCase{"Alt+F10", 0, 113},
           NameCase{"Alt+F11", 0, 139},    NameCase{"Alt+F12", 0, 140},
           NameCase{"Home", 0, 71},        NameCase{"Up", 0, 72},
           NameCase{"PgUp", 0, 73},        NameCase{"Left", 0, 75},
           NameCase{"Right", 0, 77},       NameCase{"End", 0, 79},
           NameCase{"Down", 0, 80},        NameCase{"PgDn", 0, 81},
           NameCase{"Ins", 0, 82},         NameCase{"Del", 0, 83},
           NameCase{"Ctrl+Home", 0, 119},  NameCase{"Ctrl+Up", 0, 141},
           NameCase{"Ctrl+PgUp", 0, 132},  NameCase{"Ctrl+Left", 0, 115},
           NameCase{"Ctrl+Right", 0, 116}, NameCase{"Ctrl+End", 0, 117},
           NameCase{"Ctrl+Down", 0, 145},  NameCase{"Ctrl+PgDn", 0, 118},
           NameCase{"Ctrl+Ins", 0, 146},   NameCase{"Ctrl+Del", 0, 147},
           NameCase{"Ctrl+A", 1, 30},      NameCase{"Ctrl+C", 3, 46},
           NameCase{"Ctrl+H", 8, 35},      NameCase{"Ctrl+M", 13, 50},
           NameCase{"Ctrl+Z", 26, 44},     NameCase{"Alt+Q", 0, 16},
           NameCase{"Alt+P", 0, 25},       NameCase{"Alt+A", 0, 30},
           NameCase{"Alt+L", 0, 38},       NameCase{"Alt+Z", 0, 44},
           NameCase{"Alt+M", 0, 50},       NameCase{"Alt+X", 0, 45},
           NameCase{"Alt+1", 0, 120},      NameCase{"Alt+2", 0, 121},
           NameCase{"Alt+3", 0, 122},      NameCase{"Alt+4", 0, 123},
           NameCase{"Alt+5", 0, 124},      NameCase{"Alt+6", 0, 125},
           NameCase{"Alt+7", 0, 126},      NameCase{"Alt+8", 0, 127},
           NameCase{"Alt+9", 0, 128},      NameCase{"Alt+0", 0, 129},
       }) {
    const std::optional<KeyStroke> key = KeyByName(c.name);
    // Stops the test here on an unknown name, since reading an empty optional on the next line
    // would be undefined.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, (KeyStroke{c.character, c.scan})) << c.name;
  }
}

// Shift changes the character but not the scan: "1" and "!" both carry scan 2, and "a" and "A"
// both carry 30. The name is the character itself, so a space works here as well as the name
// "Space".
TEST(BiosKeysTest, SingleCharactersCarryTheScanOfTheirUsKey) {
  for (const NameCase& c : {
           NameCase{"a", 'a', 30},   NameCase{"A", 'A', 30}, NameCase{"q", 'q', 16},
           NameCase{"m", 'm', 50},   NameCase{"1", '1', 2},  NameCase{"!", '!', 2},
           NameCase{"0", '0', 11},   NameCase{")", ')', 11}, NameCase{"-", '-', 12},
           NameCase{"_", '_', 12},   NameCase{"=", '=', 13}, NameCase{"+", '+', 13},
           NameCase{"[", '[', 26},   NameCase{"{", '{', 26}, NameCase{"]", ']', 27},
           NameCase{";", ';', 39},   NameCase{":", ':', 39}, NameCase{"'", '\'', 40},
           NameCase{"\"", '"', 40},  NameCase{"`", '`', 41}, NameCase{"~", '~', 41},
           NameCase{"\\", '\\', 43}, NameCase{"|", '|', 43}, NameCase{",", ',', 51},
           NameCase{"<", '<', 51},   NameCase{".", '.', 52}, NameCase{">", '>', 52},
           NameCase{"/", '/', 53},   NameCase{"?", '?', 53}, NameCase{"@", '@', 3},
           NameCase{"^", '^', 7},    NameCase{"*", '*', 9},  NameCase{" ", ' ', 57},
       }) {
    const std::optional<KeyStroke> key = KeyByName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, (KeyStroke{c.character, c.scan})) << c.name;
  }
}

// Names must match exactly, including case and spacing: "Alt+A" is a key but "Alt+a" is not, and
// "F01" or "F1 " is not F1. A single character counts only from 32 to 126, which rules out the
// tab, 0x7F and 0x82. Combinations without a code of their own, such as Ctrl+1, are refused too.
TEST(BiosKeysTest, UnknownOrMiscasedNamesAreRejected) {
  for (const char* name :
       {"",          "enter",    "ESC",          "space", "F0",    "F13",    "F01",     "F1 ",
        "Shift+F13", "Ctrl+a",   "Alt+a",        "Alt+",  "Ctrl+", "Ctrl+1", "Alt+Tab", "Shift+A",
        "Alt+Up",    "Shift+Up", "Ctrl+Alt+Del", "\t",    "\x7F",  "\x82",   "ab"}) {
    EXPECT_FALSE(KeyByName(name).has_value()) << '"' << name << '"';
  }
}

// A character code alone cannot tell two keys apart, so the dedicated key wins: 8 gives
// Backspace's 14 and not the 35 of Ctrl+H, and 13 gives Enter's 28 and not the 50 of Ctrl+M. Codes
// that no key types, 0 and those from 127 up, give scan 0.
TEST(BiosKeysTest, ScanOfAsciiCoversTypedCodesOnly) {
  struct Case {
    std::uint8_t character;
    std::uint8_t scan;
  };
  for (const Case& c : {Case{'a', 30}, Case{'Z', 44}, Case{' ', 57}, Case{'~', 41}, Case{27, 1},
                        Case{13, 28}, Case{8, 14}, Case{9, 15}, Case{3, 46}, Case{26, 44},
                        Case{0, 0}, Case{127, 0}, Case{128, 0}, Case{255, 0}}) {
    // The code is widened to int because a std::uint8_t would be printed as a character.
    EXPECT_EQ(ScanOfAscii(c.character), c.scan) << int{c.character};
  }
}

TEST(BiosKeysTest, EveryPrintableCharacterHasAKey) {
  for (int code = 32; code <= 126; ++code) {
    const std::string name(1, static_cast<char>(code));
    const std::optional<KeyStroke> key = KeyByName(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(key->character, code) << name;
    // Scan 2 is the key of "1" and 57 is the space bar; the printable characters lie between them.
    EXPECT_GE(key->scan, 2) << name;
    EXPECT_LE(key->scan, 57) << name;
  }
}

// Hosts that know only the key's place (its make code) translate through this.
TEST(BiosKeysTest, StrokesByPlaceFollowTheModifiers) {
  constexpr KeyModifiers kPlain{};
  constexpr KeyModifiers kShift{.shift = true};
  constexpr KeyModifiers kCtrl{.ctrl = true};
  constexpr KeyModifiers kAlt{.alt = true};
  constexpr KeyModifiers kNumLock{.num_lock = true};
  constexpr KeyModifiers kNumLockShift{.shift = true, .num_lock = true};
  // The two kinds of "no key" differ: std::nullopt stands in the rows where the key types a
  // character, whereas an empty KeyStroke{} stands where the press yields nothing at all.
  struct Case {
    const char* what;
    // The second member separates keys that share a make code: {72, true} is the Up key, {72} is
    // keypad 8. Keypad 8 types a digit when exactly one of Shift and Num Lock is on; with both or
    // neither it acts as Up.
    PcKey key;
    KeyModifiers modifiers;
    std::optional<KeyStroke> stroke;
  };
  for (const Case& c : {
           Case{"Esc", {1}, kPlain, KeyStroke{27, 1}},
           Case{"Alt+Esc is Esc", {1}, kAlt, KeyStroke{27, 1}},
           Case{"F10", {68}, kPlain, KeyStroke{0, 68}},
           Case{"Alt+F10", {68}, kAlt, KeyStroke{0, 113}},
           Case{"Shift+F12", {88}, kShift, KeyStroke{0, 136}},
           Case{"Shift+Tab", {15}, kShift, KeyStroke{0, 15}},
           Case{"a types", {30}, kPlain, std::nullopt},
           Case{"A types", {30}, kShift, std::nullopt},
           Case{"Ctrl+A", {30}, kCtrl, KeyStroke{1, 30}},
           Case{"Alt+A", {30}, kAlt, KeyStroke{0, 30}},
           Case{"Alt+1", {2}, kAlt, KeyStroke{0, 120}},
           Case{"Ctrl+1 gives nothing", {2}, kCtrl, KeyStroke{}},
           Case{"Up", {72, true}, kPlain, KeyStroke{0, 72}},
           Case{"Ctrl+Up", {72, true}, kCtrl, KeyStroke{0, 141}},
           Case{"keypad 8 as Up", {72}, kPlain, KeyStroke{0, 72}},
           Case{"keypad 8 with Num Lock types", {72}, kNumLock, std::nullopt},
           Case{"keypad 8 with Shift types", {72}, kShift, std::nullopt},
           Case{"Shift undoes Num Lock", {72}, kNumLockShift, KeyStroke{0, 72}},
           Case{"keypad 5 gives nothing", {76}, kPlain, KeyStroke{}},
           Case{"keypad Enter", {28, true}, kPlain, KeyStroke{13, 28}},
           Case{"keypad slash types", {53, true}, kPlain, std::nullopt},
           Case{"a modifier key gives nothing", {42}, kPlain, KeyStroke{}},
       }) {
    // Whole optionals are compared, so a std::nullopt in place of an empty KeyStroke{} fails.
    EXPECT_EQ(BiosStroke(c.key, c.modifiers), c.stroke) << c.what;
  }
}

}  // namespace
}  // namespace velmora
