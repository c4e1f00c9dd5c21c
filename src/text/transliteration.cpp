#include "text/transliteration.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {
namespace {

// The plain letters of U+00C0..U+017F, in code point order; "" for the two
// signs among them (multiplication and division), which stay.
constexpr char32_t kFirstLatin = 0xC0;
constexpr std::array<std::string_view, 192> kLatinLetters = {
    // U+00C0
    "A",
    "A",
    "A",
    "A",
    "A",
    "A",
    "AE",
    "C",
    "E",
    "E",
    "E",
    "E",
    "I",
    "I",
    "I",
    "I",
    // U+00D0
    "D",
    "N",
    "O",
    "O",
    "O",
    "O",
    "O",
    "",
    "O",
    "U",
    "U",
    "U",
    "U",
    "Y",
    "TH",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "A",
    "a",
    "A",
    "a",
    "A",
    "a",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "C",
    "c",
    "D",
    "d",
    // U+0110
    "D",
    "d",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "E",
    "e",
    "G",
    "g",
    "G",
    "g",
    // U+0120
    "G",
    "g",
    "G",
    "g",
    "H",
    "h",
    "H",
    "h",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    "I",
    "i",
    // U+0130
    "I",
    "i",
    "IJ",
    "ij",
    "J",
    "j",
    "K",
    "k",
    "q",
    "L",
    "l",
    "L",
    "l",
    "L",
    "l",
    "L",
    // U+0140
    "l",
    "L",
    "l",
    "N",
    "n",
    "N",
    "n",
    "N",
    "n",
    "n",
    "N",
    "n",
    "O",
    "o",
    "O",
    "o",
    // U+0150
    "O",
    "o",
    "OE",
    "oe",
    "R",
    "r",
    "R",
    "r",
    "R",
    "r",
    "S",
    "s",
    "S",
    "s",
    "S",
    "s",
    // U+0160
    "S",
    "s",
    "T",
    "t",
    "T",
    "t",
    "T",
    "t",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    "U",
    "u",
    // U+0170
    "U",
    "u",
    "U",
    "u",
    "W",
    "w",
    "Y",
    "y",
    "Y",
    "Z",
    "z",
    "Z",
    "z",
    "Z",
    "z",
    "s",
};

// The letters beyond U+017F in common use: Romanian's comma-below letters
// and the caron on a.
struct ExtraLetter {
  char32_t code_point;
  std::string_view plain;
};
constexpr std::array<ExtraLetter, 6> kExtraLetters = {{
    {0x01CD, "A"},
    {0x01CE, "a"},
    {0x0218, "S"},
    {0x0219, "s"},
    {0x021A, "T"},
    {0x021B, "t"},
}};

std::string_view PlainLetters(char32_t code_point) {
  if (code_point >= kFirstLatin && code_point < kFirstLatin + kLatinLetters.size()) {
    return kLatinLetters[code_point - kFirstLatin];
  }
  for (const ExtraLetter& extra : kExtraLetters) {
    if (extra.code_point == code_point) return extra.plain;
  }
  return {};
}

}  // namespace

std::string TransliterateLatin(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // Every letter of the tables takes two bytes in UTF-8.
    if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
        (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
      const char32_t code_point =
          (char32_t{lead} & 0x1F) << 6 | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3F);
      const std::string_view plain = PlainLetters(code_point);
      if (!plain.empty()) {
        out += plain;
        ++i;
        continue;
      }
    }
    out.push_back(utf8[i]);
  }
  return out;
}

}  // namespace velmora
