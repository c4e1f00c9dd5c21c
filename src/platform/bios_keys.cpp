/*
 * Translates characters and key names into BIOS keystrokes, each a character code and a scan code.
 * KeyByName tries a single character first, then the table of named keys, the function keys, and
 * last Ctrl or Alt with one more character; a name that fits none gives nullopt. Keys that type no
 * character have code 0, so the scan code alone tells them apart.
 */
#include "platform/bios_keys.h"

#include <array>

namespace velmora {
namespace {

// Scan codes of the printable characters, indexed by code - 32; a character
// and its shifted twin sit on the same key.
constexpr std::array<std::uint8_t, 95> kPrintableScans = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  //  !"#$%&'()*+,-./
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // 0123456789:;<=>?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // @ABCDEFGHIJKLMNO
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // PQRSTUVWXYZ[\]^_
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // `abcdefghijklmno
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // pqrstuvwxyz{|}~
};

struct NamedKey {
  std::string_view name;
  KeyStroke key;
};

// Names must match exactly, including case: "Esc" is found, "esc" is not.
constexpr std::array<NamedKey, 26> kPlainKeys = {{
    {"Space", {32, 57}},     {"Enter", {13, 28}},      {"Esc", {27, 1}},
    {"Backspace", {8, 14}},  {"Tab", {9, 15}},         {"Shift+Tab", {0, 15}},
    {"Up", {0, 72}},         {"Down", {0, 80}},        {"Left", {0, 75}},
    {"Right", {0, 77}},      {"Home", {0, 71}},        {"End", {0, 79}},
    {"PgUp", {0, 73}},       {"PgDn", {0, 81}},        {"Ins", {0, 82}},
    {"Del", {0, 83}},        {"Ctrl+Up", {0, 141}},    {"Ctrl+Down", {0, 145}},
    {"Ctrl+Left", {0, 115}}, {"Ctrl+Right", {0, 116}}, {"Ctrl+Home", {0, 119}},
    {"Ctrl+End", {0, 117}},  {"Ctrl+PgUp", {0, 132}},  {"Ctrl+PgDn", {0, 118}},
    {"Ctrl+Ins", {0, 146}},  {"Ctrl+Del", {0, 147}},
}};

// First scan code of F1..F10 and of F11..F12 for each shift state.
struct FunctionRow {
  std::string_view prefix;
  std::uint8_t f1;
  std::uint8_t f11;
};
constexpr std::array<FunctionRow, 4> kFunctionRows = {
    {{"", 59, 133}, {"Shift+", 84, 135}, {"Ctrl+", 94, 137}, {"Alt+", 104, 139}}};

std::optional<KeyStroke> FunctionKey(std::string_view name) {
  for (const FunctionRow& row : kFunctionRows) {
    // The first row's empty prefix fits any name, so a row is settled just when an F and one or
    // two characters follow. "Ctrl+F5" is too long for the first row and goes on to the third.
    if (!name.starts_with(row.prefix)) continue;
    const std::string_view rest = name.substr(row.prefix.size());
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != 'F') continue;
    int number = 0;
    for (const char digit : rest.substr(1)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    // No leading zero: "F0" and "F05" are both refused.
    if (rest[1] == '0') return std::nullopt;
    // Ctrl+F5 gives 94 + 5 - 1 = 98.
    if (number >= 1 && number <= 10)
      return KeyStroke{0, static_cast<std::uint8_t>(row.f1 + number - 1)};
    // F11 and F12 have codes apart from the first ten: Shift+F12 gives 135 + 12 - 11 = 136.
    if (number == 11 || number == 12) {
      return KeyStroke{0, static_cast<std::uint8_t>(row.f11 + number - 11)};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::uint8_t ScanOfAscii(std::uint8_t character) {
  switch (character) {
    case 8:
      return 14;
    case 9:
      return 15;
    case 13:
      return 28;
    case 27:
      return 1;
    default:
      break;
  }
  // The other control codes are typed with Ctrl on their letter.
  if (character >= 1 && character <= 26) return kPrintableScans['a' + character - 1 - 32];
  // '7' is code 55, so entry 23 gives scan code 8.
  if (character >= 32 && character <= 126) return kPrintableScans[character - 32];
  return 0;
}

std::optional<KeyStroke> KeyByName(std::string_view name) {
  if (name.size() == 1) {
    const auto character = static_cast<std::uint8_t>(name[0]);
    if (character < 32 || character > 126) return std::nullopt;
    return KeyStroke{character, ScanOfAscii(character)};
  }
  for (const NamedKey& named : kPlainKeys) {
    if (named.name == name) return named.key;
  }
  if (std::optional<KeyStroke> key = FunctionKey(name)) return key;
  if (name.size() == 6 && name.starts_with("Ctrl+") && name[5] >= 'A' && name[5] <= 'Z') {
    const auto letter = static_cast<std::uint8_t>(name[5]);
    // The scan code is looked up by letter and not by control code: Ctrl+H is {8, 35}, whereas
    // ScanOfAscii(8) would give Backspace's 14.
    return KeyStroke{static_cast<std::uint8_t>(letter - 'A' + 1), ScanOfAscii(letter)};
  }
  if (name.size() == 5 && name.starts_with("Alt+")) {
    const char key = name[4];
    if (key >= 'A' && key <= 'Z') return KeyStroke{0, ScanOfAscii(static_cast<std::uint8_t>(key))};
    // Alt+1 to Alt+9 take 120 to 128, and Alt+0 comes after them, as on the keyboard's top row.
    if (key == '0') return KeyStroke{0, 129};
    if (key >= '1' && key <= '9') return KeyStroke{0, static_cast<std::uint8_t>(120 + key - '1')};
  }
  return std::nullopt;
}

}  // namespace velmora
