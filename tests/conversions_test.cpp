/*
 * Table-driven checks of three conversions: upper-casing one byte, writing a 32-bit integer as
 * decimal text, and parsing text into a 16-bit value with an error code.
 */
#include "text/conversions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmora {
namespace {

// '@' and '[' border A-Z, and '`' and '{' border a-z, so a range test that is off by one fails
// here. Bytes from 0x84 up must come back unchanged.
TEST(ConversionsTest, UpperCharChangesOnlyAsciiLetters) {
  struct Case {
    std::uint8_t code;
    std::uint8_t upper;
  };
  for (const Case& c :
       {Case{'a', 'A'}, Case{'m', 'M'}, Case{'z', 'Z'}, Case{'A', 'A'}, Case{'`', '`'},
        Case{'{', '{'}, Case{'@', '@'}, Case{'[', '['}, Case{'1', '1'}, Case{0, 0},
        Case{0x84, 0x84}, Case{0x87, 0x87}, Case{0xE1, 0xE1}, Case{0xFF, 0xFF}}) {
    EXPECT_EQ(UpperChar(c.code), c.upper) << int{c.code};
  }
}

TEST(ConversionsTest, IntToTextWritesPlainDecimal) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{7, "7"}, Case{-7, "-7"}, Case{10, "10"}, Case{32767, "32767"},
        Case{-32768, "-32768"}, Case{INT32_MAX, "2147483647"}, Case{INT32_MIN, "-2147483648"}}) {
    EXPECT_EQ(std::string(IntToText(c.value).View()), c.text);
  }
}

// Code 0 means success; otherwise it is the 1-based position where parsing stopped, and the value
// is 0. Text that ends too early reports one past its end, so "" gives 1 and "-" gives 2.
TEST(ConversionsTest, TextToIntParsesOrPointsAtTheFirstBadCharacter) {
  struct Case {
    const char* text;
    std::int16_t value;
    std::int16_t code;
  };
  for (const Case& c : {
           // Overflow is reported at the digit that leaves the 16-bit range: in "  123456" the
           // prefix 12345 still fits, so the 6 at position 8 is blamed.
           Case{"0", 0, 0},
           Case{"42", 42, 0},
           Case{"   42", 42, 0},
           Case{"+42", 42, 0},
           Case{"-42", -42, 0},
           Case{"  -7", -7, 0},
           Case{"007", 7, 0},
           Case{"32767", 32767, 0},
           Case{"-32768", -32768, 0},
           Case{"000000000000032767", 32767, 0},
           Case{"32768", 0, 5},
           Case{"-32769", 0, 6},
           Case{"99999", 0, 5},
           Case{"  123456", 0, 8},
           Case{"", 0, 1},
           Case{"   ", 0, 4},
           Case{"-", 0, 2},
           Case{"  +", 0, 4},
           Case{"42 ", 0, 3},
           Case{"4 2", 0, 2},
           Case{"1a", 0, 2},
           Case{"a1", 0, 1},
           Case{"--1", 0, 2},
           Case{"+-1", 0, 2},
           Case{"- 1", 0, 2},
           Case{"\t1", 0, 1},
           Case{"1.5", 0, 2},
           Case{"99999x", 0, 5},
       }) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const IntParse parse = TextToInt(c.text);
    EXPECT_EQ(parse.value, c.value);
    EXPECT_EQ(parse.code, c.code);
  }
}

}  // namespace
}  // namespace velmora
