#include "translation/translation.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TranslationTest, FillPutsValuesWhereTheNumbersStand) {
  EXPECT_EQ(Fill("cannot make {1}: {2}", {"out", "denied"}), "cannot make out: denied");
  EXPECT_EQ(Fill("{2} before {1}", {"one", "two"}), "two before one");
  EXPECT_EQ(Fill("{1}{1}", {"x"}), "xx");
  // What is not a placeholder of a given value stays as written.
  EXPECT_EQ(Fill("{3} {0} {} {12} {1", {"a", "b"}), "{3} {0} {} {12} {1");
  EXPECT_EQ(Fill("value {1}", {"{2}"}), "value {2}");
}

TEST(TranslationTest, WithoutACatalogueMessagesStayAsWritten) {
  EXPECT_STREQ(Tr("no password"), "no password");
  EXPECT_STREQ(TrCount("{1} key", "{1} keys", 1), "{1} key");
  EXPECT_STREQ(TrCount("{1} key", "{1} keys", 2), "{1} keys");
}

}  // namespace
}  // namespace velmora
