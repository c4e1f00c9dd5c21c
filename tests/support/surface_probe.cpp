#include "support/surface_probe.h"

#include <algorithm>

namespace velmora {

PixelBox BoundsOfPixelsOtherThan(const Framebuffer& frame, std::uint8_t background) {
  PixelBox box{kScreenWidth, kScreenHeight, -1, -1};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (frame.At(x, y) == background) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box.right < 0 ? PixelBox{} : box;
}

bool AllPixelsAre(const Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t color) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (frame.At(x, y) != color) return false;
    }
  }
  return true;
}

void PaintScreen(Framebuffer& frame, std::uint8_t color) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) frame.Put(x, y, color);
  }
}

}  // namespace velmora
