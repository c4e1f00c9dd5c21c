#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "text/text.h"

namespace velmora {

// The text a frame shows, read back for the clipboard, a screen reader and
// bug reports.
//
// Read from the glyphs OutTextXY drew (gfx/glyph_log.h), each checked
// against the pixels (GlyphShown), not by matching the font anywhere in the
// pixels: a solid fill is a full block and a line a box-drawing stroke at
// every pixel it covers, and box-drawing glyphs tile without a seam, so the
// pixels alone cannot tell where such text is or whether it is text at all.
// Checked against the pixels, whatever is drawn over a glyph hides it, and
// a block PutImage puts back shows the glyphs it held again. Of two shown
// glyphs whose cells overlap (a shadowed text's two passes), the later drawn
// is read.

// Glyphs of one colour side by side on one row, 8 pixels apart, without
// blanks at either end: x, y of the first glyph's cell, code page 437 text.
struct TextLine {
  int x = 0;
  int y = 0;
  std::uint8_t color = 0;
  Text text;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The lines `pixels` (a frame's palette indices) shows of `glyphs`, from the
// top, then from the left.
std::vector<TextLine> ReadScreenText(std::span<const std::uint8_t> pixels,
                                     std::span<const DrawnGlyph> glyphs);
std::vector<TextLine> ReadScreenText(const Framebuffer& frame);

// The lines as plain UTF-8 text (code page 437 converted as on the console):
// one line per text row, lines whose cells start less than half a glyph
// apart sharing a row; each line at the nearest column to its x (8 pixels a
// column), but after what the row already holds, with a blank between where
// half a glyph or more of space separates them; trailing blanks trimmed,
// every row ended by "\n".
std::string PlainText(std::span<const TextLine> lines);

}  // namespace velmora
