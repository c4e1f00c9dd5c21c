#pragma once

#include <algorithm>

namespace velmora {

// A rectangle of pixels by its inclusive corners, as the drawing operations
// take them; empty when x2 < x1 or y2 < y1. The one rectangle of every layer:
// areas of the frame, of a window and of the desktop.
struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;

  // `width` x `height` pixels from (x, y); empty when either is 0 or less.
  static constexpr Box OfSize(int x, int y, int width, int height) {
    return {x, y, x + width - 1, y + height - 1};
  }
  constexpr bool Empty() const { return x2 < x1 || y2 < y1; }
  constexpr int Width() const { return Empty() ? 0 : x2 - x1 + 1; }
  constexpr int Height() const { return Empty() ? 0 : y2 - y1 + 1; }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

// The smallest box holding both; an empty one adds nothing.
constexpr Box Union(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// The pixels both hold; empty when they share none.
constexpr Box Intersection(const Box& a, const Box& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// True when the two share a pixel.
constexpr bool Overlap(const Box& a, const Box& b) {
  return !Intersection(a, b).Empty();
}

}  // namespace velmora
