#pragma once

#include <array>
#include <cstdint>

namespace velmora {

// The fill patterns by the names the graphics surface gives them.
inline constexpr int kEmptyFill = 0;
inline constexpr int kSolidFill = 1;
inline constexpr int kLineFill = 2;
inline constexpr int kLtSlashFill = 3;
inline constexpr int kSlashFill = 4;
inline constexpr int kBkSlashFill = 5;
inline constexpr int kLtBkSlashFill = 6;
inline constexpr int kHatchFill = 7;
inline constexpr int kXHatchFill = 8;
inline constexpr int kInterleaveFill = 9;
inline constexpr int kWideDotFill = 10;
inline constexpr int kCloseDotFill = 11;
inline constexpr int kUserFill = 12;
inline constexpr int kFillPatternCount = 13;

// 8 x 8 tiles, one byte a row, bit 7 the leftmost pixel; a clear bit shows
// colour 0. Tiles are anchored to the screen (x mod 8, y mod 8).
extern const std::array<std::array<std::uint8_t, 8>, kFillPatternCount> kFillPatterns;

}  // namespace velmora
