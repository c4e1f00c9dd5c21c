/*
 * Tests Text, a string of at most 255 characters: cutting, comparison, and taking parts near its
 * ends.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(TextTest, EverythingPast255CharactersIsCutAtTheEnd) {
  const std::string long_chars(300, 'x');
  EXPECT_EQ(Text(long_chars).Length(), 255u);

  Text grown(std::string(250, 'a'));
  // Only five of the seven characters fit after 250: "bcdef" stays and "gh" is dropped.
  grown += "bcdefgh";
  EXPECT_EQ(grown.Length(), 255u);
  EXPECT_EQ(grown.View().substr(250), "bcdef");

  Text full(std::string(255, 'a'));
  full.Append('z');
  EXPECT_EQ(full[254], 'a');
}

TEST(TextTest, ComparesByLengthAndCodes) {
  EXPECT_EQ(Text("TRUE"), Text("TRUE"));
  EXPECT_NE(Text("TRUE"), Text("TRUE "));
  EXPECT_NE(Text("TRUE"), Text("true"));
  // The explicit length 2 keeps the NUL, which must count as a character; a plain literal would
  // stop before it.
  EXPECT_NE(Text(std::string_view("a\0", 2)), Text("a"));
}

TEST(TextTest, SubAndRemoveLastStayInsideTheText) {
  const Text label("Soubor");
  EXPECT_EQ(label.Sub(0, 1), Text("S"));
  EXPECT_EQ(label.Sub(1), Text("oubor"));
  EXPECT_EQ(Text("S").Sub(1), Text());
  EXPECT_EQ(Text().Sub(0, 1), Text());
  Text empty;
  empty.RemoveLast();
  EXPECT_TRUE(empty.Empty());
}

}  // namespace
}  // namespace velmora
