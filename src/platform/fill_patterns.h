#pragma once

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int kFillPatternCount = 13;

// 8 x 8 tiles, one byte a row, bit 7 the leftmost pixel; a clear bit shows
// colour 0. Tiles are anchored to the screen (x mod 8, y mod 8).
extern const std::array<std::array<std::uint8_t, 8>, kFillPatternCount> kFillPatterns;

}  // namespace velmora
