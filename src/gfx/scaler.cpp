#include "gfx/scaler.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace velmora {
namespace {

// Source pixels `first`..`last` of one row (first even, last odd) enlarged
// `scale` times across, two at a time through a table of their 256 pairs;
// kScale fixes the factor at compile time for the common ones (0: `scale`).
template <typename Pixel, int kScale>
void ExpandRow(const std::uint8_t* source, int first, int last, const Pixel* pairs, int scale,
               Pixel* target) {
  const int pair_pixels = 2 * (kScale > 0 ? kScale : scale);
  for (int x = first; x < last; x += 2) {
    const int pair = (source[x] & 15) | ((source[x + 1] & 15) << 4);
    std::memcpy(target, pairs + pair * pair_pixels, sizeof(Pixel) * pair_pixels);
    target += pair_pixels;
  }
}

template <typename Pixel>
void ExpandRowAnyScale(const std::uint8_t* source, int first, int last, const Pixel* pairs,
                       int scale, Pixel* target) {
  switch (scale) {
    case 1:
      ExpandRow<Pixel, 1>(source, first, last, pairs, scale, target);
      break;
    case 2:
      ExpandRow<Pixel, 2>(source, first, last, pairs, scale, target);
      break;
    case 3:
      ExpandRow<Pixel, 3>(source, first, last, pairs, scale, target);
      break;
    case 4:
      ExpandRow<Pixel, 4>(source, first, last, pairs, scale, target);
      break;
    default:
      ExpandRow<Pixel, 0>(source, first, last, pairs, scale, target);
      break;
  }
}

template <typename Pixel>
Pixel* RowAt(const PixelTarget& target, int x, int y) {
  return reinterpret_cast<Pixel*>(target.pixels +
                                  static_cast<std::ptrdiff_t>(y) * target.pitch_bytes) +
         x;
}

template <typename Pixel>
void FillRect(const PixelTarget& target, const PixelRect& rect, std::uint32_t value) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    std::fill_n(RowAt<Pixel>(target, rect.x, y), rect.width, static_cast<Pixel>(value));
  }
}

// The frame box `box` (widened to whole pairs), enlarged into the window.
template <typename Pixel>
PixelRect DrawBox(const FrameImage& frame, Framebuffer::DirtyBox box, const TargetColors& colors,
                  const PixelTarget& target) {
  box.x1 = std::max(box.x1, 0);
  box.y1 = std::max(box.y1, 0);
  box.x2 = std::min(box.x2, kScreenWidth - 1);
  box.y2 = std::min(box.y2, kScreenHeight - 1);
  const FrameLayout layout = LayoutInWindow(target.width, target.height);
  const int scale = layout.scale;
  const int first = box.x1 & ~1;
  const int last = box.x2 | 1;
  // The window columns and rows the box covers, clipped to what it shows.
  const int x1 = layout.left + first * scale;
  const int x2 = std::min(layout.left + (last + 1) * scale, layout.left + layout.shown_width);
  const int y1 = layout.top + box.y1 * scale;
  const int y2 = std::min(layout.top + (box.y2 + 1) * scale, layout.top + layout.shown_height);
  if (box.Empty() || x2 <= x1 || y2 <= y1) return {};

  std::array<Pixel, 16> palette{};
  for (std::size_t index = 0; index < palette.size(); ++index) {
    palette[index] =
        static_cast<Pixel>(colors.palette[index == 0 ? (frame.background & 15) : index]);
  }
  std::vector<Pixel> pairs(std::size_t{256} * 2 * scale);
  for (int pair = 0; pair < 256; ++pair) {
    Pixel* run = &pairs[static_cast<std::size_t>(pair) * 2 * scale];
    std::fill_n(run, scale, palette[pair & 15]);
    std::fill_n(run + scale, scale, palette[pair >> 4]);
  }

  const int expanded_width = (last + 1 - first) * scale;
  const int shown_width = x2 - x1;
  std::vector<Pixel> clipped_row(shown_width == expanded_width ? 0 : expanded_width);
  for (int y = box.y1; y <= box.y2; ++y) {
    const int row = layout.top + y * scale;
    if (row >= y2) break;
    const std::uint8_t* source =
        frame.indices.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    Pixel* expanded = RowAt<Pixel>(target, x1, row);
    if (clipped_row.empty()) {
      ExpandRowAnyScale(source, first, last, pairs.data(), scale, expanded);
    } else {
      ExpandRowAnyScale(source, first, last, pairs.data(), scale, clipped_row.data());
      std::memcpy(expanded, clipped_row.data(), sizeof(Pixel) * shown_width);
    }
    for (int copy = row + 1; copy < std::min(row + scale, y2); ++copy) {
      std::memcpy(RowAt<Pixel>(target, x1, copy), expanded, sizeof(Pixel) * shown_width);
    }
  }
  return {x1, y1, shown_width, y2 - y1};
}

template <typename Pixel>
PixelRect DrawWhole(const FrameImage& frame, const TargetColors& colors,
                    const PixelTarget& target) {
  const FrameLayout layout = LayoutInWindow(target.width, target.height);
  const int below = layout.top + layout.shown_height;
  const int right = layout.left + layout.shown_width;
  const PixelRect borders[] = {
      {0, 0, target.width, layout.top},
      {0, below, target.width, target.height - below},
      {0, layout.top, layout.left, layout.shown_height},
      {right, layout.top, target.width - right, layout.shown_height},
  };
  for (const PixelRect& border : borders) {
    if (border.width > 0 && border.height > 0) FillRect<Pixel>(target, border, colors.border);
  }
  DrawBox<Pixel>(frame, Framebuffer::DirtyBox{0, 0, kScreenWidth - 1, kScreenHeight - 1}, colors,
                 target);
  return {0, 0, target.width, target.height};
}

void CheckArguments(const FrameImage& frame, const PixelTarget& target) {
  assert(frame.indices.size() == std::size_t{kScreenWidth} * kScreenHeight);
  assert(target.bytes_per_pixel == 2 || target.bytes_per_pixel == 4);
  assert(target.pitch_bytes >= target.width * target.bytes_per_pixel);
  static_cast<void>(frame);
  static_cast<void>(target);
}

}  // namespace

FrameLayout LayoutInWindow(int window_width, int window_height) {
  FrameLayout layout;
  layout.scale = std::max(1, std::min(window_width / kScreenWidth, window_height / kScreenHeight));
  const int frame_width = kScreenWidth * layout.scale;
  const int frame_height = kScreenHeight * layout.scale;
  layout.left = std::max(0, (window_width - frame_width) / 2);
  layout.top = std::max(0, (window_height - frame_height) / 2);
  layout.shown_width = std::max(0, std::min(frame_width, window_width));
  layout.shown_height = std::max(0, std::min(frame_height, window_height));
  return layout;
}

PixelRect ScaleFrame(const FrameImage& frame, const TargetColors& colors,
                     const PixelTarget& target) {
  CheckArguments(frame, target);
  return target.bytes_per_pixel == 4 ? DrawWhole<std::uint32_t>(frame, colors, target)
                                     : DrawWhole<std::uint16_t>(frame, colors, target);
}

PixelRect ScaleFrameBox(const FrameImage& frame, const Framebuffer::DirtyBox& box,
                        const TargetColors& colors, const PixelTarget& target) {
  CheckArguments(frame, target);
  return target.bytes_per_pixel == 4 ? DrawBox<std::uint32_t>(frame, box, colors, target)
                                     : DrawBox<std::uint16_t>(frame, box, colors, target);
}

}  // namespace velmora
