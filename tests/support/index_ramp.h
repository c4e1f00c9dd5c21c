#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// width x height palette indices, row by row, that change along both axes and
// use all 16: a row or column out of place or a swapped nibble shows.
inline std::vector<std::uint8_t> IndexRamp(int width, int height) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((x + 5 * y) % 16));
  }
  return indices;
}

}  // namespace velmora
