#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// A glyph as OutTextXY drew it, whole on the screen: its cell's top left
// corner, its code and its colour.
struct DrawnGlyph {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t code = 0;
  std::uint8_t color = 0;
  friend bool operator==(const DrawnGlyph&, const DrawnGlyph&) = default;
};

// True when `glyph` shows in `pixels` (a frame's 640 x 480 palette indices):
// every pixel it sets has its colour and, unless it sets all 64, not every
// pixel of its cell has. So a glyph drawn over by anything of another colour,
// or covered by a fill of its own, no longer shows, while one with a line or
// a stray pixel of its colour beside its strokes still does.
bool GlyphShown(std::span<const std::uint8_t> pixels, const DrawnGlyph& glyph);

// The glyphs a surface has drawn, from which its text is read back
// (gfx/screen_text.h). Glyphs drawn over are kept, since what hides them may
// go, but a block PutImage puts replaces those beneath it with the glyphs it
// showed when GetImage took it (the message log scrolls that way, a box
// restores what it covered).
class GlyphLog {
 public:
  // Oldest first; the same code, colour and place drawn again counts as the
  // newer. Past kMaxGlyphs the oldest that no longer show are forgotten.
  std::span<const DrawnGlyph> Glyphs() const { return glyphs_; }
  static constexpr std::size_t kMaxGlyphs = 1 << 15;

  void Clear();
  void Add(const DrawnGlyph& glyph, std::span<const std::uint8_t> pixels);
  // A block was taken of the box (x1, y1)..(x2, y2): the glyphs shown whole
  // inside it go with its bytes.
  void Capture(std::span<const std::uint8_t> block, int x1, int y1, int x2, int y2,
               std::span<const std::uint8_t> pixels);
  // A block's pixels replaced the box (x1, y1)..(x2, y2): the glyphs whose
  // cells reach into it are gone, even where its pixels happen to match them
  // (a full stop's two pixels on a fill of its colour).
  void Overwritten(int x1, int y1, int x2, int y2);
  // A block was put with its top left corner at (x, y): when it is one
  // captured, unchanged, its glyphs are drawn again there.
  void Restore(std::span<const std::uint8_t> block, int x, int y,
               std::span<const std::uint8_t> pixels);

 private:
  struct CapturedBlock {
    const std::uint8_t* data = nullptr;
    std::uint64_t hash = 0;
    int x1 = 0;
    int y1 = 0;
    std::vector<DrawnGlyph> glyphs;
  };
  // A program keeps a few blocks at a time; the oldest capture makes room.
  static constexpr std::size_t kCapturedBlocks = 4;

  void Compact(std::span<const std::uint8_t> pixels);

  std::vector<DrawnGlyph> glyphs_;
  std::size_t compact_at_ = 0;
  std::vector<CapturedBlock> captured_;
};

}  // namespace velmora
