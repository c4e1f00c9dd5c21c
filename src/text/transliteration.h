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

}  // namespace velmora
