/*
 * Converts between numbers and Text without exceptions or locale: a parse failure travels in
 * IntParse::code, and character tests compare plain code ranges.
 */
#include "text/conversions.h"

#include <charconv>

namespace velmora {

std::uint8_t UpperChar(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - ('a' - 'A')) : code;
}

Text IntToText(std::int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // std::to_chars writes no terminating NUL, so the length comes from the returned pointer.
  return Text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

IntParse TextToInt(const Text& text) {
  const std::size_t length = text.Length();
  const auto failure_at = [](std::size_t index) {
    return IntParse{0, static_cast<std::int16_t>(index + 1)};
  };
  std::size_t index = 0;
  while (index < length && text[index] == ' ') ++index;
  bool negative = false;
  if (index < length && (text[index] == '+' || text[index] == '-')) {
    negative = text[index] == '-';
    ++index;
  }
  if (index == length) return failure_at(index);
  // Accumulated with the sign applied so that -32768 fits while 32768 does not.
  std::int32_t value = 0;
  for (; index < length; ++index) {
    const std::uint8_t code = text[index];
    if (code < '0' || code > '9') return failure_at(index);
    const std::int32_t digit = code - '0';
    value = value * 10 + (negative ? -digit : digit);
    // Checking after every digit keeps the 32-bit sum from overflowing. "32768" fails at its last
    // digit, 3276 * 10 + 8, and gives code 5; "12a" gives code 3.
    if (value < INT16_MIN || value > INT16_MAX) return failure_at(index);
  }
  return IntParse{static_cast<std::int16_t>(value), 0};
}

}  // namespace velmora
