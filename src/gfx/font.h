#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// 256 glyphs of 8 x 8 pixels in code page 437 order; one byte a row, top row
// first, bit 7 the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8;

}  // namespace velmora
