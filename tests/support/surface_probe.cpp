/*
 * Checks and fills framebuffer pixels one by one, so tests can compare what was drawn without
 * calling drawing procedures.
 */
#include "support/surface_probe.h"

namespace velmora {

Box BoundsOfPixelsOtherThan(const Framebuffer& frame, std::uint8_t background) {
  Box box;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (frame.At(x, y) != background) box = Union(box, {x, y, x, y});
    }
  }
  return box;
}

bool AllPixelsAre(const Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t color) {
  // Both ends count; with x2 < x1 or y2 < y1 no pixel is looked at and the result is true.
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
