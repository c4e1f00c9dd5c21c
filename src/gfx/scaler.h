#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/framebuffer.h"
#include "gfx/palette.h"
#include "gfx/palette_expand.h"

namespace velmora {

// How the frame sits in a window: enlarged by the largest whole factor that
// fits (at least 1), centred. A window held below the frame's size (some
// window managers ignore the minimum) shows the frame's top left part.
struct FrameLayout {
  int scale = 1;
  int left = 0;  // the frame's origin in the window
  int top = 0;
  int shown_width = 0;  // window pixels the frame covers
  int shown_height = 0;
};
FrameLayout LayoutInWindow(int window_width, int window_height);

// A window's pixels in memory, 2 or 4 bytes each, rows `pitch_bytes` apart:
// all of them, or only a box of them whose top left pixel, at `pixels`, is
// the window's (origin_x, origin_y); nothing outside the box is then written.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int pitch_bytes = 0;
  int bytes_per_pixel = 4;
  int width = 0;  // the whole window's
  int height = 0;
  int origin_x = 0;
  int origin_y = 0;
};

// The 16 colours and the border colour in the target's own pixel format.
struct TargetColors {
  std::array<std::uint32_t, 16> palette{};
  std::uint32_t border = 0;
};

// `map(Rgb)` turns a colour into the target's pixel value.
template <typename MapRgb>
TargetColors MapColors(MapRgb map) {
  TargetColors colors;
  for (std::size_t index = 0; index < colors.palette.size(); ++index) {
    colors.palette[index] = map(kVgaPalette[index]);
  }
  colors.border = map(Rgb{0, 0, 0});
  return colors;
}

// What is drawn: the frame's palette indices (kScreenWidth x kScreenHeight),
// index 0 shown in `background`'s colour.
struct FrameImage {
  std::span<const std::uint8_t> indices;
  std::uint8_t background = 0;
};

// The whole window: the frame enlarged and placed by LayoutInWindow, the
// rest in the border colour. Returns the window's rectangle. `path` only
// chooses the instructions; every path writes the same pixels.
Box ScaleFrame(const FrameImage& frame, const TargetColors& colors, const PixelTarget& target,
               ExpandPath path = FastestPath());

// The window pixels that show the frame pixels in `box` (frame
// coordinates): what ScaleFrameBox writes. Empty when the window shows none.
Box WindowBox(Box box, int window_width, int window_height);

// The window outside the frame, in the border colour.
void FillBorders(const TargetColors& colors, const PixelTarget& target);

// Only the frame pixels in `box` (frame coordinates), enlarged, where the
// window shows them; the borders are left alone. Returns the window pixels
// written, empty when the window shows none of the box.
Box ScaleFrameBox(const FrameImage& frame, const Box& box, const TargetColors& colors,
                  const PixelTarget& target, ExpandPath path = FastestPath());

}  // namespace velmora
