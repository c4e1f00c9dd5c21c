#pragma once

#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"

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

// The whole frame painted with IndexRamp's indices over background colour 1,
// so that index 0 shows whether the background's colour stands in for it.
inline void PaintRamp(Framebuffer& frame) {
  frame.SetBkColor(1);
  const std::vector<std::uint8_t> ramp = IndexRamp(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      frame.Put(x, y,
                ramp[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)]);
  }
}

}  // namespace velmora
