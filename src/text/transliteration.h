#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8 text with each Latin letter carrying a diacritic (U+00C0..U+017F,
// which holds the European Latin alphabets, and Romanian's comma-below
// letters) replaced by its plain ASCII letters: "ceník" is "cenik",
// "Straße" "Strasse", "Æble" "AEble". Every other character, a malformed
// byte included, is kept as it is, so later steps still see it.
std::string TransliterateLatin(std::string_view utf8);

// Code page 437 as UTF-8, the control codes as the glyphs the text screen
// gave them: how the console and the screen's text show the program's characters.
std::string Cp437ToUtf8(std::string_view cp437);
// The code page 437 code of a Unicode code point, or -1 when it has none.
int UnicodeToCp437(char32_t code_point);

// Decodes the code point `utf8` (NUL-terminated) starts with and advances
// past it; U+FFFD for a malformed one.
char32_t NextCodePoint(const char*& utf8);

}  // namespace velmora
