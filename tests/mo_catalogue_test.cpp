/*
 * Builds a small gettext catalogue in memory and checks what MoCatalogue and PluralForm make of
 * it. MoBytes turns pairs of original and translation into the binary layout, and kCzech keeps the
 * result for the tests that look messages up or damage a copy. Plural rules are tested through the
 * catalogue's header entry and also directly, with rules of other shapes.
 */
#include "translation/mo_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kCzechRule = "(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2";

// The bytes msgfmt writes for `entries` (originals in byte order).
std::vector<unsigned char> MoBytes(
    const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<unsigned char> bytes;
  const auto word = [&bytes](std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((value >> shift) & 0xFF);
  };
  const auto count = static_cast<std::uint32_t>(entries.size());
  // Seven 32-bit words, low byte first, make a 28-byte header. With four entries the originals'
  // table starts at 28, the translations' at 60 and the strings at 92.
  word(0x950412de);
  word(0);
  word(count);
  word(28);
  word(28 + 8 * count);
  word(0);
  word(28 + 16 * count);
  std::string strings;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> originals;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> translations;
  const std::uint32_t start = 28 + 16 * count;
  for (const auto& [original, translation] : entries) {
    // The length leaves out the closing NUL but counts one inside: "{1} key", NUL, "{1} keys" is
    // 16 bytes.
    originals.emplace_back(original.size(), start + strings.size());
    strings += original + '\0';
  }
  for (const auto& [original, translation] : entries) {
    translations.emplace_back(translation.size(), start + strings.size());
    strings += translation + '\0';
  }
  for (const auto& table : {originals, translations}) {
    for (const auto& [length, offset] : table) {
      word(length);
      word(offset);
    }
  }
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

// MoBytes does not sort, so the entries must stand in byte order here: empty, 'n', 'u', '{'.
const std::vector<unsigned char> kCzech = MoBytes({
    {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=3; plural=" +
             std::string(kCzechRule) + ";\n"},
    {"no password", "bez hesla"},
    {"unknown option {1}", "neznámá volba {1}"},
    {std::string("{1} key") + '\0' + "{1} keys",
     std::string("{1} klávesa") + '\0' + "{1} klávesy" + '\0' + "{1} kláves"},
});

TEST(MoCatalogueTest, FindsMessagesAndThePluralFormOfACount) {
  const MoCatalogue catalogue(kCzech);
  EXPECT_STREQ(catalogue.Find("no password"), "bez hesla");
  EXPECT_STREQ(catalogue.Find("unknown option {1}"), "neznámá volba {1}");
  EXPECT_EQ(catalogue.Find("not there"), nullptr);
  // The empty original is present but holds the header, which must not come out as a translation.
  EXPECT_EQ(catalogue.Find(""), nullptr);
  const std::pair<unsigned long, const char*> counts[] = {
      {0, "{1} kláves"},  {1, "{1} klávesa"}, {2, "{1} klávesy"},
      {4, "{1} klávesy"}, {5, "{1} kláves"},  {22, "{1} kláves"},
  };
  for (const auto& [count, form] : counts) {
    EXPECT_STREQ(catalogue.FindPlural("{1} key", "{1} keys", count), form) << count;
  }
  EXPECT_EQ(catalogue.FindPlural("{1} file", "{1} files", 1), nullptr);
}

TEST(MoCatalogueTest, BytesThatAreNoWholeCatalogueTranslateNothing) {
  std::vector<unsigned char> cut = kCzech;
  // Only the last translation is damaged, yet "no password" must not be found either: the
  // catalogue is refused as a whole.
  cut.resize(cut.size() - 3);
  std::vector<unsigned char> wrong_magic = kCzech;
  wrong_magic[0] = 0;
  std::vector<unsigned char> huge_count = kCzech;
  // Byte 11 is the high byte of the count, so 4 entries become 0x7F000004.
  huge_count[11] = 0x7F;
  for (const std::vector<unsigned char>& bytes :
       {cut, wrong_magic, huge_count, std::vector<unsigned char>(5, 0)}) {
    const MoCatalogue catalogue(bytes);
    EXPECT_EQ(catalogue.Find("no password"), nullptr);
    EXPECT_EQ(catalogue.FindPlural("{1} key", "{1} keys", 2), nullptr);
  }
}

TEST(MoCatalogueTest, PluralRulesOfTheCommonLanguages) {
  struct Case {
    const char* rule;
    unsigned long n;
    unsigned long form;
  };
  // In the long rule 12 gives form 2, because 12 % 100 is neither below 10 nor at least 20. The
  // arithmetic case needs precedence and grouping from the left: 2 - 1 + 6 = 7.
  const Case cases[] = {
      {kCzechRule, 1, 0},
      {kCzechRule, 3, 1},
      {kCzechRule, 11, 2},
      {"n != 1", 1, 0},
      {"n != 1", 7, 1},
      {"0", 5, 0},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 21, 0},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 12, 2},
      {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 23, 1},
      {"!(n > 1)", 0, 1},
      {"n / 2 - 1 + 2 * 3", 4, 7},
      // What cannot be read is form 0.
      {"n %", 3, 0},
      {"n % 0", 3, 0},
      {"(n == 1", 2, 0},
      {"n == 1 ? 0", 2, 0},
      {"x", 2, 0},
      {"", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PluralForm(c.rule, c.n), c.form) << c.rule << " for " << c.n;
  }
}

}  // namespace
}  // namespace velmora
