/*
 * Converts text between UTF-8, plain ASCII letters and code page 437 by table lookup.
 * TransliterateLatin decodes two-byte sequences itself, asks PlainLetters for a replacement and
 * copies whatever has none. Cp437ToUtf8 and UnicodeToCp437 read the same kCp437 table in opposite
 * directions, the first indexing it and the second searching it. NextCodePoint stands apart as a
 * general decoder that walks a NUL-terminated string. Nothing here keeps state between calls.
 */
#include "text/transliteration.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {
namespace {

// The plain letters of U+00C0..U+017F, in code point order; "" for the two
// signs among them (multiplication and division), which stay.
constexpr char32_t kFirstLatin = 0xC0;
// The position is the code point minus 0xC0, so an entry added or dropped shifts all letters after
// it: U+010D is entry 77, "c". The 192 entries end at U+017F.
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
// Searched from front to back, so the order carries no meaning. A new letter must lie below
// U+0800, because TransliterateLatin looks up two-byte sequences only.
constexpr std::array<ExtraLetter, 6> kExtraLetters = {{
    {0x01CD, "A"},
    {0x01CE, "a"},
    {0x0218, "S"},
    {0x0219, "s"},
    {0x021A, "T"},
    {0x021B, "t"},
}};

// An empty result means "leave the character alone", both for a code point outside the tables and
// for the two signs with an empty entry.
std::string_view PlainLetters(char32_t code_point) {
  if (code_point >= kFirstLatin && code_point < kFirstLatin + kLatinLetters.size()) {
    return kLatinLetters[code_point - kFirstLatin];
  }
  for (const ExtraLetter& extra : kExtraLetters) {
    if (extra.code_point == code_point) return extra.plain;
  }
  return {};
}

// Code page 437 as Unicode; the control codes show as the glyphs the text
// screen gave them.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Writes one to three bytes, enough for the code points of kCp437, which all lie below U+10000.
// U+00E9 becomes C3 A9, and U+2592 becomes E2 96 92.
void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

std::string TransliterateLatin(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: a replacement has at most two letters and takes the place of two
  // bytes, so the output never outgrows the input.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // Every letter of the tables takes two bytes in UTF-8.
    if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
        (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) == 0x80) {
      // Five bits of the lead byte and six of the next: C3 AD gives 3 << 6 | 0x2D, which is U+00ED
      // and turns into "i".
      const char32_t code_point =
          (char32_t{lead} & 0x1F) << 6 | (static_cast<std::uint8_t>(utf8[i + 1]) & 0x3F);
      const std::string_view plain = PlainLetters(code_point);
      if (!plain.empty()) {
        out += plain;
        // Steps over the continuation byte; the loop's own increment steps over the lead.
        ++i;
        continue;
      }
    }
    // Copies a single byte even when a longer sequence starts here. The bytes that follow fail the
    // lead test, since they begin with the bits 10, and are copied in their own turns.
    out.push_back(utf8[i]);
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  // A lower bound only, as codes outside ASCII grow to two or three bytes.
  out.reserve(cp437.size());
  // char may be signed, so without the cast a code from 0x80 up could become a negative index.
  for (const char c : cp437) AppendUtf8(out, kCp437[static_cast<std::uint8_t>(c)]);
  return out;
}

int UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<int>(code_point);
  // Printable ASCII is answered above and only the upper half is searched. The glyphs of the
  // control codes, such as U+263A, therefore give -1, although Cp437ToUtf8 produces them.
  for (int code = 0x80; code < 0x100; ++code) {
    if (kCp437[code] == code_point) return code;
  }
  return -1;
}

// Moves the caller's pointer by at least one byte on each call, so a loop over malformed text
// still ends. At the terminator it returns 0 with the pointer already past it, so the caller has
// to stop at the NUL beforehand.
char32_t NextCodePoint(const char*& utf8) {
  const auto lead = static_cast<unsigned char>(*utf8++);
  int length = 0;
  char32_t code_point = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    // length counts the continuation bytes still to come, and the mask keeps the lead byte's
    // payload bits. E2 82 AC starts with 2, grows to 0x82 and ends as U+20AC.
    length = 1;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 2;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 3;
    code_point = lead & 0x07;
  } else {
    // A continuation byte without a lead, or a byte from 0xF8 up, is consumed alone.
    return 0xFFFD;
  }
  for (int i = 0; i < length; ++i) {
    const auto next = static_cast<unsigned char>(*utf8);
    // The offending byte is not consumed and can start the next character: C3 41 gives U+FFFD and
    // then "A". The terminating NUL fails this test too, so a sequence cut short never reads past
    // the end.
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    code_point = (code_point << 6) | (next & 0x3F);
    ++utf8;
  }
  return code_point;
}

}  // namespace velmora
