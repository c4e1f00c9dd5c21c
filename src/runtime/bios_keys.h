#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/host.h"

namespace velmora {

// The keyboard BIOS's codes: one table of the PC keyboard's keys, shared by
// every host's key translation, the scripted host's key names and the
// program's key constants.

// A physical key by its set-1 make code; `extended` for the keys sent with an
// E0 prefix (the cursor block, keypad Enter and keypad slash).
struct PcKey {
  std::uint8_t code = 0;
  bool extended = false;
  friend constexpr bool operator==(const PcKey&, const PcKey&) = default;
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

struct BiosKey {
  enum class Kind : std::uint8_t {
    kCommand,    // gives its strokes whatever the layout (Esc, F1, Up, ...)
    kCharacter,  // types the layout's character; with Ctrl or Alt, its strokes
    kKeypad,     // a digit while Num Lock or Shift (not both) is on, else a command
  };
  std::string_view name;  // in key scripts; empty for keys without one
  PcKey key;
  Kind kind = Kind::kCommand;
  // The strokes plain, with Shift, with Ctrl and with Alt (US characters for
  // character keys); {0, 0} where the key gives nothing.
  KeyStroke plain, shift, ctrl, alt;
};

namespace bios_keys_detail {

using Kind = BiosKey::Kind;

constexpr BiosKey Command(std::string_view name, std::uint8_t code, KeyStroke plain,
                          KeyStroke shift, KeyStroke ctrl, KeyStroke alt, bool extended = false) {
  return {name, {code, extended}, Kind::kCommand, plain, shift, ctrl, alt};
}
// A key that gives the same stroke with every modifier.
constexpr BiosKey Fixed(std::string_view name, std::uint8_t code, std::uint8_t character) {
  const KeyStroke stroke{character, code};
  return Command(name, code, stroke, stroke, stroke, stroke);
}
constexpr BiosKey Letter(char lower, std::uint8_t code) {
  const auto letter = static_cast<std::uint8_t>(lower);
  return {std::string_view(&"ABCDEFGHIJKLMNOPQRSTUVWXYZ"[lower - 'a'], 1),
          {code, false},
          Kind::kCharacter,
          {letter, code},
          {static_cast<std::uint8_t>(letter - 32), code},
          {static_cast<std::uint8_t>(letter - 'a' + 1), code},
          {0, code}};
}
// A character key whose Ctrl and Alt forms give nothing but for `alt_scan`.
constexpr BiosKey Symbol(std::string_view name, std::uint8_t code, char plain, char shifted,
                         std::uint8_t alt_scan = 0) {
  return {name,
          {code, false},
          Kind::kCharacter,
          {static_cast<std::uint8_t>(plain), code},
          {static_cast<std::uint8_t>(shifted), code},
          {},
          {0, alt_scan}};
}
// A cursor key: the same stroke with Shift and Alt, its own with Ctrl.
constexpr BiosKey Cursor(std::string_view name, std::uint8_t code, std::uint8_t ctrl_scan) {
  return Command(name, code, {0, code}, {0, code}, {0, ctrl_scan}, {0, code}, true);
}
// The keypad key at a cursor key's place, not nameable in scripts.
constexpr BiosKey Keypad(std::uint8_t code, char digit, std::uint8_t ctrl_scan) {
  return {{},
          {code, false},
          Kind::kKeypad,
          {0, code},
          {static_cast<std::uint8_t>(digit), code},
          {0, ctrl_scan},
          {0, code}};
}
constexpr BiosKey Function(std::string_view name, std::uint8_t code, std::uint8_t plain_scan,
                           std::uint8_t shift_scan, std::uint8_t ctrl_scan, std::uint8_t alt_scan) {
  return Command(name, code, {0, plain_scan}, {0, shift_scan}, {0, ctrl_scan}, {0, alt_scan});
}

}  // namespace bios_keys_detail

// Every key of the PC keyboard that gives a stroke.
inline constexpr auto kBiosKeys = [] {
  using namespace bios_keys_detail;
  return std::array{
      Fixed("Esc", 1, 27),
      Symbol("1", 2, '1', '!', 120),
      Symbol("2", 3, '2', '@', 121),
      Symbol("3", 4, '3', '#', 122),
      Symbol("4", 5, '4', '$', 123),
      Symbol("5", 6, '5', '%', 124),
      Symbol("6", 7, '6', '^', 125),
      Symbol("7", 8, '7', '&', 126),
      Symbol("8", 9, '8', '*', 127),
      Symbol("9", 10, '9', '(', 128),
      Symbol("0", 11, '0', ')', 129),
      Symbol("-", 12, '-', '_'),
      Symbol("=", 13, '=', '+'),
      Fixed("Backspace", 14, 8),
      Command("Tab", 15, {9, 15}, {0, 15}, {9, 15}, {9, 15}),
      Letter('q', 16),
      Letter('w', 17),
      Letter('e', 18),
      Letter('r', 19),
      Letter('t', 20),
      Letter('y', 21),
      Letter('u', 22),
      Letter('i', 23),
      Letter('o', 24),
      Letter('p', 25),
      Symbol("[", 26, '[', '{'),
      Symbol("]", 27, ']', '}'),
      Fixed("Enter", 28, 13),
      Letter('a', 30),
      Letter('s', 31),
      Letter('d', 32),
      Letter('f', 33),
      Letter('g', 34),
      Letter('h', 35),
      Letter('j', 36),
      Letter('k', 37),
      Letter('l', 38),
      Symbol(";", 39, ';', ':'),
      Symbol("'", 40, '\'', '"'),
      Symbol("`", 41, '`', '~'),
      Symbol("\\", 43, '\\', '|'),
      Letter('z', 44),
      Letter('x', 45),
      Letter('c', 46),
      Letter('v', 47),
      Letter('b', 48),
      Letter('n', 49),
      Letter('m', 50),
      Symbol(",", 51, ',', '<'),
      Symbol(".", 52, '.', '>'),
      Symbol("/", 53, '/', '?'),
      Symbol({}, 55, '*', '*'),  // keypad
      Fixed("Space", 57, 32),
      Function("F1", 59, 59, 84, 94, 104),
      Function("F2", 60, 60, 85, 95, 105),
      Function("F3", 61, 61, 86, 96, 106),
      Function("F4", 62, 62, 87, 97, 107),
      Function("F5", 63, 63, 88, 98, 108),
      Function("F6", 64, 64, 89, 99, 109),
      Function("F7", 65, 65, 90, 100, 110),
      Function("F8", 66, 66, 91, 101, 111),
      Function("F9", 67, 67, 92, 102, 112),
      Function("F10", 68, 68, 93, 103, 113),
      Keypad(71, '7', 119),
      Keypad(72, '8', 141),
      Keypad(73, '9', 132),
      Symbol({}, 74, '-', '-'),  // keypad
      Keypad(75, '4', 115),
      BiosKey{{}, {76, false}, Kind::kKeypad, {}, {'5', 76}, {}, {}},
      Keypad(77, '6', 116),
      Symbol({}, 78, '+', '+'),  // keypad
      Keypad(79, '1', 117),
      Keypad(80, '2', 145),
      Keypad(81, '3', 118),
      Keypad(82, '0', 146),
      Keypad(83, '.', 147),
      Symbol({}, 86, '\\', '|'),  // the 102nd key, beside left Shift
      Function("F11", 87, 133, 135, 137, 139),
      Function("F12", 88, 134, 136, 138, 140),
      Command({}, 28, {13, 28}, {13, 28}, {13, 28}, {13, 28}, true),            // keypad Enter
      BiosKey{{}, {53, true}, Kind::kCharacter, {'/', 53}, {'/', 53}, {}, {}},  // keypad slash
      Cursor("Home", 71, 119),
      Cursor("Up", 72, 141),
      Cursor("PgUp", 73, 132),
      Cursor("Left", 75, 115),
      Cursor("Right", 77, 116),
      Cursor("End", 79, 117),
      Cursor("Down", 80, 145),
      Cursor("PgDn", 81, 118),
      Cursor("Ins", 82, 146),
      Cursor("Del", 83, 147),
  };
}();

// The key of this make code, or null for a key that gives no stroke (a
// modifier, a key the BIOS did not have).
constexpr const BiosKey* FindBiosKey(PcKey key) {
  for (const BiosKey& entry : kBiosKeys) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}

constexpr const BiosKey* FindBiosKey(std::string_view name) {
  for (const BiosKey& entry : kBiosKeys) {
    if (!name.empty() && entry.name == name) return &entry;
  }
  return nullptr;
}

// The key's stroke under the modifiers, Alt before Ctrl before Shift.
constexpr KeyStroke StrokeOf(const BiosKey& key, KeyModifiers modifiers) {
  if (modifiers.alt) return key.alt;
  if (modifiers.ctrl) return key.ctrl;
  if (modifiers.shift) return key.shift;
  return key.plain;
}

// What the BIOS gives for this key when the host translates it by its place:
// the stroke ({0, 0}: nothing), or nullopt when the key types a character the
// host takes from its text input, with `key.code` as the scan code.
std::optional<KeyStroke> BiosStroke(PcKey key, KeyModifiers modifiers);

// A key by its name in key scripts: a single printable character ("a", "A",
// "7", "+"), a key's name ("Space", "Enter", "Esc", "Backspace", "Tab", "F1"
// to "F12", the cursor block "Up", "Down", "Left", "Right", "Home", "End",
// "PgUp", "PgDn", "Ins", "Del"), or a key's name after "Shift+", "Ctrl+" or
// "Alt+" where that gives a stroke of its own other than a character
// ("Shift+Tab", "Ctrl+F4", "Ctrl+Up", "Ctrl+A", "Alt+X", "Alt+1"). Names are
// case-sensitive.
std::optional<KeyStroke> KeyByName(std::string_view name);

// A name KeyByName takes for a stroke that gives the program the same bytes
// (a character stroke's scan code is never read), or "" when none does.
std::string NameOfStroke(KeyStroke stroke);

// The scan code of the key that types this ASCII character on a US keyboard
// (30 for "a" and "A", 57 for a blank, the letter's for Ctrl codes 1-26); 0
// for other codes.
std::uint8_t ScanOfAscii(std::uint8_t character);

// The key bytes the program compares ReadKey's results with.
namespace keys {
inline constexpr std::uint8_t kBackspace = FindBiosKey("Backspace")->plain.character;
inline constexpr std::uint8_t kEnter = FindBiosKey("Enter")->plain.character;
inline constexpr std::uint8_t kEsc = FindBiosKey("Esc")->plain.character;
// Scan codes, read after a 0 byte.
inline constexpr std::uint8_t kUp = FindBiosKey("Up")->plain.scan;
inline constexpr std::uint8_t kDown = FindBiosKey("Down")->plain.scan;
inline constexpr std::uint8_t kLeft = FindBiosKey("Left")->plain.scan;
inline constexpr std::uint8_t kRight = FindBiosKey("Right")->plain.scan;
inline constexpr std::uint8_t kF10 = FindBiosKey("F10")->plain.scan;
}  // namespace keys

}  // namespace velmora
