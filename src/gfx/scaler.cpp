/*
 * Enlarges a 16-colour frame by a whole factor into a window's memory and fills the rest of the
 * window with the border colour. LayoutInWindow alone decides the factor and the position; the
 * border strips, WindowBox and the drawing loop derive their coordinates from it, so they agree on
 * where the frame ends. The entry points pick the 2- or 4-byte pixel type, then each window row
 * goes from palette indices to pixels through a RowExpander.
 */
#include "gfx/scaler.h"

#include <algorithm>
#include <cassert>

#include "gfx/palette_expand.h"

namespace velmora {
namespace {

// Windows from this size on are written around the caches: the server's
// copy of a frame this large (scale 4 of 4-byte pixels, 19.7 MB) and the
// frame itself would not both stay in them. Below it the server reads what
// was just written from the cache: at scale 3 (11 MB) streaming stores made
// a whole frame take twice as long.
constexpr std::size_t kStreamBytes = 16u << 20;

// The address is relative to the target's origin, so (x, y) must lie in the part of the window the
// target holds. Widening before the multiplication keeps a large offset from overflowing int.
template <typename Pixel>
Pixel* RowAt(const PixelTarget& target, int x, int y) {
  return reinterpret_cast<Pixel*>(target.pixels + static_cast<std::ptrdiff_t>(y - target.origin_y) *
                                                      target.pitch_bytes) +
         (x - target.origin_x);
}

template <typename Pixel>
void FillBox(const PixelTarget& target, const Box& box, std::uint32_t value) {
  for (int y = box.y1; y <= box.y2; ++y) {
    std::fill_n(RowAt<Pixel>(target, box.x1, y), box.Width(), static_cast<Pixel>(value));
  }
}

// The frame box `box`, enlarged into the window, each window row expanded
// straight from the frame's indices.
template <typename Pixel>
Box DrawBox(const FrameImage& frame, const Box& box, const TargetColors& colors,
            const PixelTarget& target, ExpandPath path) {
  const Box rect = WindowBox(box, target.width, target.height);
  if (rect.Empty()) return {};
  const FrameLayout layout = LayoutInWindow(target.width, target.height);
  const int scale = layout.scale;
  // A copy, because entry 0 has to show the background colour while the caller's palette stays
  // unchanged.
  std::array<std::uint32_t, 16> palette = colors.palette;
  palette[0] = colors.palette[frame.background & 15];
  const std::size_t window_bytes =
      static_cast<std::size_t>(target.width) * target.height * sizeof(Pixel);
  const RowExpander expander(palette, sizeof(Pixel), scale, path, window_bytes >= kStreamBytes);
  // Both divisions are exact, as WindowBox cuts at whole frame pixels: at scale 3 with left 5,
  // frame columns 10 to 12 cover window columns 35 to 43, which gives first column 10 and count 3.
  const int first_column = (rect.x1 - layout.left) / scale;
  const int count = rect.Width() / scale;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    // Rounds down, so `scale` successive window rows read the same frame row.
    const int y = (row - layout.top) / scale;
    const std::uint8_t* source =
        frame.indices.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + first_column;
    expander.Expand(source, count,
                    reinterpret_cast<std::uint8_t*>(RowAt<Pixel>(target, rect.x1, row)));
  }
  return rect;
}

template <typename Pixel>
void DrawBorders(const TargetColors& colors, const PixelTarget& target) {
  const FrameLayout layout = LayoutInWindow(target.width, target.height);
  const int below = layout.top + layout.shown_height;
  const int right = layout.left + layout.shown_width;
  // The upper and lower strips take the full width and the side strips only the frame's height, so
  // no pixel is filled twice. Where the frame reaches the window's edge a strip has no area and is
  // skipped.
  const Box borders[] = {
      Box::OfSize(0, 0, target.width, layout.top),
      Box::OfSize(0, below, target.width, target.height - below),
      Box::OfSize(0, layout.top, layout.left, layout.shown_height),
      Box::OfSize(right, layout.top, target.width - right, layout.shown_height),
  };
  for (const Box& border : borders) {
    if (!border.Empty()) FillBox<Pixel>(target, border, colors.border);
  }
}

void CheckArguments(const FrameImage& frame, const PixelTarget& target) {
  assert(frame.indices.size() == std::size_t{kScreenWidth} * kScreenHeight);
  assert(target.bytes_per_pixel == 2 || target.bytes_per_pixel == 4);
  // The rows of a target that holds only a box may be shorter than the window's, so the pitch is
  // checked only for origin (0, 0).
  assert(target.origin_x > 0 || target.origin_y > 0 ||
         target.pitch_bytes >= target.width * target.bytes_per_pixel);
  static_cast<void>(frame);
  static_cast<void>(target);
}

}  // namespace

FrameLayout LayoutInWindow(int window_width, int window_height) {
  FrameLayout layout;
  layout.scale = std::max(1, std::min(window_width / kScreenWidth, window_height / kScreenHeight));
  const int frame_width = kScreenWidth * layout.scale;
  const int frame_height = kScreenHeight * layout.scale;
  // An odd remainder puts the extra pixel on the right or below: 5 spare columns leave 2 on the
  // left and 3 on the right.
  layout.left = std::max(0, (window_width - frame_width) / 2);
  layout.top = std::max(0, (window_height - frame_height) / 2);
  layout.shown_width = std::max(0, std::min(frame_width, window_width));
  layout.shown_height = std::max(0, std::min(frame_height, window_height));
  return layout;
}

Box WindowBox(Box box, int window_width, int window_height) {
  box = Intersection(box, kWholeScreen);
  const FrameLayout layout = LayoutInWindow(window_width, window_height);
  const int scale = layout.scale;
  // A window narrower or lower than the frame has scale 1, so it cuts the
  // frame at whole pixels.
  const int x1 = layout.left + box.x1 * scale;
  // Box ends are inclusive, hence the + 1; x2 and y2 stay exclusive until the return takes 1 off
  // again.
  const int x2 = std::min(layout.left + (box.x2 + 1) * scale, layout.left + layout.shown_width);
  const int y1 = layout.top + box.y1 * scale;
  const int y2 = std::min(layout.top + (box.y2 + 1) * scale, layout.top + layout.shown_height);
  if (box.Empty() || x2 <= x1 || y2 <= y1) return {};
  assert((x2 - x1) % scale == 0);
  return {x1, y1, x2 - 1, y2 - 1};
}

Box ScaleFrame(const FrameImage& frame, const TargetColors& colors, const PixelTarget& target,
               ExpandPath path) {
  CheckArguments(frame, target);
  FillBorders(colors, target);
  ScaleFrameBox(frame, kWholeScreen, colors, target, path);
  return Box::OfSize(0, 0, target.width, target.height);
}

void FillBorders(const TargetColors& colors, const PixelTarget& target) {
  if (target.bytes_per_pixel == 4) {
    DrawBorders<std::uint32_t>(colors, target);
  } else {
    DrawBorders<std::uint16_t>(colors, target);
  }
}

Box ScaleFrameBox(const FrameImage& frame, const Box& box, const TargetColors& colors,
                  const PixelTarget& target, ExpandPath path) {
  CheckArguments(frame, target);
  return target.bytes_per_pixel == 4 ? DrawBox<std::uint32_t>(frame, box, colors, target, path)
                                     : DrawBox<std::uint16_t>(frame, box, colors, target, path);
}

}  // namespace velmora
