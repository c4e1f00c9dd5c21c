/*
 * Tests that TransliterateLatin replaces accented Latin letters in UTF-8 text with plain ones,
 * sometimes with two, and copies signs, other scripts and malformed bytes unchanged.
 */
#include "text/transliteration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(TransliterationTest, LatinLettersLoseTheirDiacriticsAndNothingElseChanges) {
  struct Case {
    const char* label;
    std::string text;
    std::string plain;
  };
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows: \x9F directly before "e" would be read as \x9Fe. Keep the split when the next letter
  // is a to f or a digit.
  const std::vector<Case> cases = {
      {"Czech",
       "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88",
       "Prilis zlutoucky kun"},
      {"capitals",
       "\xC4\x8C\xC5\x98\xC5\xA0\xC5\xBD\xC3\x9D\xC3\x81\xC3\x8D\xC3\x89\xC5\xAE\xC3\x9A",
       "CRSZYAIEUU"},
      {"German sharp s and umlauts",
       "Stra\xC3\x9F"
       "e \xC3\xB6\xC3\xA4\xC3\xBC",
       "Strasse oau"},
      {"ligatures and Nordic letters", "\xC3\x86 \xC3\xA6 \xC5\x92 \xC3\x98 \xC3\xB8",
       "AE ae OE O o"},
      {"Polish and Romanian",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA \xC8\x98 \xC8\x9B",
       "Lodz S t"},
      {"ASCII stays", "ADRESAR.TXT", "ADRESAR.TXT"},
      {"signs in the Latin range stay", "\xC3\x97\xC3\xB7", "\xC3\x97\xC3\xB7"},
      {"other scripts stay", "\xCE\xA9 \xE2\x82\xAC", "\xCE\xA9 \xE2\x82\xAC"},
      {"malformed bytes stay", "a\xC3", "a\xC3"},
      {"a lead byte before ASCII stays",
       "\xC3"
       "a",
       "\xC3"
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TransliterateLatin(c.text), c.plain);
  }
}

}  // namespace
}  // namespace velmora
