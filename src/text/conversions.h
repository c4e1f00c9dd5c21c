#pragma once

#include <cstdint>

#include "text/text.h"

namespace velmora {

// a to z become A to Z; every other code stays.
std::uint8_t UpperChar(std::uint8_t code);

// Decimal digits without padding, "-" in front of a negative value.
Text IntToText(std::int32_t value);

struct IntParse {
  std::int16_t value = 0;
  std::int16_t code = 0;  // 0, or the 1-based position of the first bad character
};

// Leading blanks and a sign are allowed. A text that is not a 16-bit signed
// number gives value 0 and the position of the first bad character (a number
// out of range: the position of the digit that overflows; an empty text or a
// text of blanks: one past its end).
IntParse TextToInt(const Text& text);

}  // namespace velmora
