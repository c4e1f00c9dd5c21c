#include "gfx/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/fill_patterns.h"
#include "gfx/font.h"

namespace velmora {
namespace {

// From this width on a row piece is copied from the same columns of its
// tile row in 32-byte steps, the last one overlapping; narrower pieces take
// a 16-byte window of the tile instead.
constexpr int kWidePieceBytes = 128;

constexpr std::uint8_t Low4(int color) {
  return static_cast<std::uint8_t>(color & 15);
}

// For every glyph row byte, the 8 pixel lanes it sets, as one 64-bit mask in
// memory order, so a row of a glyph is drawn with one load, blend and store.
constexpr std::array<std::uint64_t, 256> MakeRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint64_t mask = 0;
    for (unsigned pixel = 0; pixel < 8; ++pixel) {
      if ((bits & (0x80u >> pixel)) == 0) continue;
      const unsigned lane = std::endian::native == std::endian::little ? pixel : 7 - pixel;
      mask |= std::uint64_t{0xFF} << (8 * lane);
    }
    masks[bits] = mask;
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = MakeRowMasks();

constexpr int kBlockHeaderBytes = 4;

int RowStrideBytes(int width) {
  return 4 * ((width + 7) / 8);
}

// A block's header and rows, without the two bytes ImageSize adds.
std::size_t BlockBytes(int width, int height) {
  return kBlockHeaderBytes +
         static_cast<std::size_t>(RowStrideBytes(width)) * static_cast<std::size_t>(height);
}

// The index of a pixel on the screen, or in the expanded fill rows.
std::size_t PixelIndex(int x, int y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace

Framebuffer::Framebuffer() {
  Reset();
}

void Framebuffer::Reset() {
  state_ = SurfaceState{};
  pixels_.fill(0);
  glyph_log_.Clear();
  ExpandFillPattern();
  Touch(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

Box Framebuffer::TakeDirty() {
  return std::exchange(dirty_, Box{});
}

void Framebuffer::Touch(int x1, int y1, int x2, int y2) {
  dirty_ = Union(dirty_, Intersection({x1, y1, x2, y2}, kWholeScreen));
}

void Framebuffer::Put(int x, int y, std::uint8_t color) {
  if (!OnScreen(x, y)) return;
  pixels_[y * kScreenWidth + x] = Low4(color);
  Touch(x, y, x, y);
}

void Framebuffer::SetBkColor(int color) {
  // The program sets black before every framed box (the clock's each second):
  // only another colour changes what index 0 shows.
  if (Low4(color) == state_.background) return;
  state_.background = Low4(color);
  Touch(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void Framebuffer::SetColor(int color) {
  state_.color = Low4(color);
}

bool Framebuffer::SetFillStyle(int pattern, int color) {
  if (pattern < 0 || pattern >= kFillPatternCount) return false;
  state_.fill_pattern = static_cast<std::uint8_t>(pattern);
  state_.fill_color = Low4(color);
  ExpandFillPattern();
  return true;
}

bool Framebuffer::SetTextJustify(int horizontal, int vertical) {
  if (horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2) return false;
  state_.justify_horizontal = static_cast<std::uint8_t>(horizontal);
  state_.justify_vertical = static_cast<std::uint8_t>(vertical);
  return true;
}

void Framebuffer::ExpandFillPattern() {
  const auto& tile = kFillPatterns[state_.fill_pattern];
  for (int row = 0; row < 8; ++row) {
    std::uint8_t* target = &fill_rows_[PixelIndex(0, row)];
    for (int x = 0; x < 8; ++x) target[x] = (tile[row] & (0x80 >> x)) != 0 ? state_.fill_color : 0;
    for (int x = 8; x < kScreenWidth; x += 8) std::memcpy(target + x, target, 8);
  }
}

void Framebuffer::FillRows(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  if (x1 == 0 && x2 == kScreenWidth - 1) {
    // Whole rows lie end to end: copy up to eight of them at once.
    for (int y = y1; y <= y2;) {
      const int rows = std::min(8 - (y & 7), y2 - y + 1);
      std::memcpy(&pixels_[PixelIndex(0, y)], &fill_rows_[PixelIndex(0, y & 7)],
                  static_cast<std::size_t>(rows) * kScreenWidth);
      y += rows;
    }
  } else if (const int width = x2 - x1 + 1; width >= kWidePieceBytes) {
    // Fixed-size steps: a copy of the piece's length compiles to a string
    // move, several times slower where the piece starts off alignment.
    for (int y = y1; y <= y2; ++y) {
      std::uint8_t* target = &pixels_[PixelIndex(x1, y)];
      const std::uint8_t* source = &fill_rows_[PixelIndex(x1, y & 7)];
      int done = 0;
      for (; done + 32 <= width; done += 32) std::memcpy(target + done, source + done, 32);
      std::memcpy(target + width - 32, source + width - 32, 32);
    }
  } else {
    // Narrow pieces: the tile row repeats every 8 pixels, so one 16-byte
    // window in the phase of x1 serves the whole piece; fixed-size copies
    // compile to plain stores where a library call per row would cost more.
    for (int y = y1; y <= y2; ++y) {
      const std::uint8_t* window = &fill_rows_[(y & 7) * kScreenWidth + (x1 & 7)];
      std::uint8_t* target = &pixels_[y * kScreenWidth + x1];
      int done = 0;
      for (; done + 16 <= width; done += 16) std::memcpy(target + done, window, 16);
      for (; done < width; ++done) target[done] = window[done & 7];
    }
  }
  Touch(x1, y1, x2, y2);
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2) {
  FillRows(x1, y1, x2, y2);
}

void Framebuffer::HorizontalLine(int x1, int x2, int y) {
  if (y < 0 || y >= kScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  const int width = x2 - x1 + 1;
  if (width > 0)
    std::memset(&pixels_[PixelIndex(x1, y)], state_.color, static_cast<std::size_t>(width));
}

void Framebuffer::VerticalLine(int x, int y1, int y2) {
  if (x < 0 || x >= kScreenWidth) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  for (int y = y1; y <= y2; ++y) pixels_[y * kScreenWidth + x] = state_.color;
}

void Framebuffer::Bar3D(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  // The fill sits one pixel inside the outline; for a bar one or two pixels
  // thin the inner pair crosses and is swapped, so the fill spills over.
  if (left == right && bottom - top >= 2 && left >= 1 && left + 1 < kScreenWidth) {
    // A frame's side: the fill beside the line and the line in one pass.
    for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
      std::uint8_t* row = &pixels_[PixelIndex(0, y)];
      if (y > top && y < bottom) {
        const std::uint8_t* fill = &fill_rows_[PixelIndex(0, y & 7)];
        row[left - 1] = fill[left - 1];
        row[left + 1] = fill[left + 1];
      }
      row[left] = state_.color;
    }
    Touch(left - 1, top, left + 1, bottom);
    return;
  }
  FillRows(left + 1, top + 1, right - 1, bottom - 1);
  HorizontalLine(left, right, top);
  HorizontalLine(left, right, bottom);
  VerticalLine(left, top, bottom);
  VerticalLine(right, top, bottom);
  Touch(left, top, right, bottom);
}

void Framebuffer::DrawGlyph(int x, int y, std::uint8_t code) {
  const auto& glyph = kFont8x8[code];
  if (x + 8 <= kScreenWidth && y >= 0 && y + 8 <= kScreenHeight) {
    const std::uint64_t color = std::uint64_t{state_.color} * 0x0101010101010101ull;
    for (int row = 0; row < 8; ++row) {
      const std::uint64_t mask = kRowMasks[glyph[row]];
      if (mask == 0) continue;
      std::uint8_t* target = &pixels_[(y + row) * kScreenWidth + x];
      std::uint64_t lanes;
      std::memcpy(&lanes, target, 8);
      lanes = (lanes & ~mask) | (color & mask);
      std::memcpy(target, &lanes, 8);
    }
    glyph_log_.Add({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), code, state_.color},
                   pixels_);
    return;
  }
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if ((glyph[row] & (0x80 >> column)) == 0) continue;
      if (OnScreen(x + column, y + row))
        pixels_[(y + row) * kScreenWidth + x + column] = state_.color;
    }
  }
}

void Framebuffer::OutTextXY(int x, int y, const Text& text) {
  const int count = static_cast<int>(text.Length());
  if (count == 0) return;
  int left = x;
  if (state_.justify_horizontal == 1) left = x - 4 * count + 1;
  if (state_.justify_horizontal == 2) left = x - 8 * count;
  int top = y;
  if (state_.justify_vertical == 0) top = y - 8;
  if (state_.justify_vertical == 1) top = y - 4;
  if (left < 0) return;
  for (int i = 0; i < count && left + 8 * i < kScreenWidth; ++i) {
    DrawGlyph(left + 8 * i, top, text[static_cast<std::size_t>(i)]);
  }
  if (top < kScreenHeight && top + 7 >= 0) Touch(left, top, left + 8 * count - 1, top + 7);
}

std::size_t Framebuffer::ImageSize(int x1, int y1, int x2, int y2) {
  const std::size_t size = BlockBytes(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1) + 2;
  return size > 65535 ? 0 : size;
}

// Block layout: width - 1 and height - 1 as little-endian 16-bit numbers, then
// the rows, each 4 * ceil(width / 8) bytes of two pixels a byte, high nibble
// first. That is two bytes less than ImageSize reserves.
void Framebuffer::GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  const std::size_t needed = ImageSize(x1, y1, x2, y2);
  if (needed == 0 || block.size() < needed) return;
  block[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  block[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  block[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  block[3] = static_cast<std::uint8_t>((height - 1) >> 8);
  const int stride = RowStrideBytes(width);
  const std::span<std::uint8_t> rows = block.subspan(0, BlockBytes(width, height));
  std::fill(rows.begin() + kBlockHeaderBytes, rows.end(), 0);
  for (int row = 0; row < height; ++row) {
    std::uint8_t* out = &block[kBlockHeaderBytes + row * stride];
    for (int column = 0; column < width; ++column) {
      const int x = x1 + column;
      const int y = y1 + row;
      const std::uint8_t color = OnScreen(x, y) ? pixels_[y * kScreenWidth + x] : 0;
      out[column / 2] |= (column % 2 == 0) ? static_cast<std::uint8_t>(color << 4) : color;
    }
  }
  glyph_log_.Capture(rows, x1, y1, x2, y2, pixels_);
}

void Framebuffer::PutImage(int x, int y, std::span<const std::uint8_t> block) {
  if (block.size() < kBlockHeaderBytes) return;
  const int width = (block[0] | (block[1] << 8)) + 1;
  const int height = (block[2] | (block[3] << 8)) + 1;
  const int stride = RowStrideBytes(width);
  if (block.size() < BlockBytes(width, height)) return;
  if (!OnScreen(x, y) || x + width > kScreenWidth) return;
  const int rows = std::min(height, kScreenHeight - y);
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* in = &block[kBlockHeaderBytes + row * stride];
    std::uint8_t* target = &pixels_[(y + row) * kScreenWidth + x];
    for (int column = 0; column < width; ++column) {
      const std::uint8_t packed = in[column / 2];
      target[column] = (column % 2 == 0) ? packed >> 4 : packed & 15;
    }
  }
  Touch(x, y, x + width - 1, y + rows - 1);
  glyph_log_.Overwritten(x, y, x + width - 1, y + rows - 1);
  glyph_log_.Restore(block.subspan(0, BlockBytes(width, height)), x, y, pixels_);
}

void CopyBox(std::span<const std::uint8_t> from, const Box& box, std::span<std::uint8_t> to) {
  if (box.Empty()) return;
  const int width = box.Width();
  for (int y = box.y1; y <= box.y2; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * kScreenWidth + box.x1;
    std::copy_n(from.begin() + start, width, to.begin() + start);
  }
}

}  // namespace velmora
