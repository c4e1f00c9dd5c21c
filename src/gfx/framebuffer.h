#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/box.h"
#include "gfx/glyph_log.h"
#include "text/text.h"

namespace velmora {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr Box kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};
inline constexpr std::size_t kScreenPixels = std::size_t{kScreenWidth} * kScreenHeight;

// The drawing state that every operation reads: one place, as the kernel kept it.
struct SurfaceState {
  std::uint8_t color = 15;
  std::uint8_t background = 0;
  std::uint8_t fill_pattern = 1;
  std::uint8_t fill_color = 15;
  std::uint8_t justify_horizontal = 0;  // 0 left, 1 centre, 2 right
  std::uint8_t justify_vertical = 2;    // 0 bottom, 1 centre, 2 top
};

// The 640 x 480 16-colour surface: palette indices, one byte a pixel, and the
// drawing operations with the kernel's edge rules. Pattern rows are expanded
// when the fill style is set, so fills are row copies.
class Framebuffer {
 public:
  Framebuffer();

  // Back to the state on opening; the pixels are cleared to 0.
  void Reset();

  const SurfaceState& State() const { return state_; }
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  std::uint8_t At(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  void Put(int x, int y, std::uint8_t color);
  // The glyphs drawn since the last Reset (gfx/glyph_log.h).
  std::span<const DrawnGlyph> Glyphs() const { return glyph_log_.Glyphs(); }

  // The box around every pixel drawn since the last TakeDirty (empty when
  // none was); SetBkColor and Reset count as the whole screen.
  Box TakeDirty();

  void SetBkColor(int color);
  void SetColor(int color);
  // False (and nothing changes) for a pattern outside 0..12.
  bool SetFillStyle(int pattern, int color);
  // False (and nothing changes) for a value outside 0..2.
  bool SetTextJustify(int horizontal, int vertical);

  void Bar(int x1, int y1, int x2, int y2);
  void Bar3D(int x1, int y1, int x2, int y2);
  void OutTextXY(int x, int y, const Text& text);

  static std::size_t ImageSize(int x1, int y1, int x2, int y2);
  // `block` must hold ImageSize bytes; pixels off the screen read as 0.
  void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) const;
  void PutImage(int x, int y, std::span<const std::uint8_t> block);

 private:
  void ExpandFillPattern();
  // Fills the rectangle, corners ordered, clipped to the screen.
  void FillRows(int x1, int y1, int x2, int y2);
  void DrawGlyph(int x, int y, std::uint8_t code);
  // Marks a box, corners ordered, as drawn; clipped to the screen.
  void Touch(int x1, int y1, int x2, int y2);
  void HorizontalLine(int x1, int x2, int y);
  void VerticalLine(int x, int y1, int y2);

  SurfaceState state_;
  std::array<std::uint8_t, kScreenPixels> pixels_{};
  // The fill pattern expanded to eight full screen rows, one per tile row, so
  // a fill is a copy of row pieces (of whole blocks when it spans the width).
  std::array<std::uint8_t, std::size_t{8} * kScreenWidth> fill_rows_{};
  Box dirty_;
  // GetImage, which changes no pixel, still hands the log what a block shows.
  mutable GlyphLog glyph_log_;
};

// Copies the pixels in `box` from one frame's indices to another's.
void CopyBox(std::span<const std::uint8_t> from, const Box& box, std::span<std::uint8_t> to);

}  // namespace velmora
