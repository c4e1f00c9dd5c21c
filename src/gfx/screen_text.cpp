/*
 * Recovers text from the log of drawn glyphs and lays it out as plain text. ReadScreenText first
 * reduces the log to shown glyphs that do not overlap, sorts them by position and joins neighbours
 * into lines, which AddLine trims. PlainText takes such lines, groups them into text rows by
 * height and turns pixel positions into character columns. Text stays in code page 437, one byte a
 * glyph, until a row is finished, so lengths count columns.
 */
#include "gfx/screen_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "gfx/font.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

constexpr int kCell = 8;
constexpr int kColumns = kScreenWidth / kCell;
constexpr int kRows = kScreenHeight / kCell;

// Cells 7 pixels apart still overlap; cells 8 apart only touch, as neighbouring letters do.
bool Overlap(const DrawnGlyph& a, const DrawnGlyph& b) {
  return std::abs(a.x - b.x) < kCell && std::abs(a.y - b.y) < kCell;
}

// A glyph that sets no pixel (a blank, code 0, code 255).
bool Blank(std::uint8_t code) {
  return kFont8x8[code] == std::array<std::uint8_t, 8>{};
}

// The shown glyphs, none overlapping another: newest first, each kept only
// when no kept one overlaps it; blanks, which draw nothing and so cover
// nothing, after all the others. Overlapping cells lie in the same or a
// neighbouring bucket of the 8 x 8 grid.
std::vector<DrawnGlyph> VisibleGlyphs(std::span<const std::uint8_t> pixels,
                                      std::span<const DrawnGlyph> glyphs) {
  // Two glyphs in one bucket would be less than 8 pixels apart both ways and so overlap, hence a
  // bucket never holds more than one and a glyph is compared with at most nine. The index needs a
  // shown glyph's x and y to lie on the screen.
  std::vector<std::vector<DrawnGlyph>> buckets(std::size_t{kColumns} * kRows);
  std::vector<DrawnGlyph> visible;
  const auto keep_unless_covered = [&](const DrawnGlyph& glyph) {
    const int column = glyph.x / kCell;
    const int row = glyph.y / kCell;
    for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kRows - 1); ++r) {
      for (int c = std::max(column - 1, 0); c <= std::min(column + 1, kColumns - 1); ++c) {
        const auto& bucket =
            buckets[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
        if (std::any_of(bucket.begin(), bucket.end(),
                        [&](const DrawnGlyph& kept) { return Overlap(kept, glyph); })) {
          return;
        }
      }
    }
    buckets[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column)].push_back(
        glyph);
    visible.push_back(glyph);
  };
  // With blanks in a second pass, a space drawn later over part of a letter cannot push the letter
  // out; the space is dropped instead.
  for (const bool blanks : {false, true}) {
    for (auto glyph = glyphs.rbegin(); glyph != glyphs.rend(); ++glyph) {
      if (Blank(glyph->code) == blanks && GlyphShown(pixels, *glyph)) keep_unless_covered(*glyph);
    }
  }
  return visible;
}

// Each leading blank removed moves x one cell right: two blanks before a word at x 40 put it at
// 56. A line that is empty or all blanks is not added, so callers need not test for it.
void AddLine(std::vector<TextLine>& lines, TextLine line) {
  std::size_t first = 0;
  while (first < line.text.Length() && Blank(line.text[first])) ++first;
  std::size_t end = line.text.Length();
  while (end > first && Blank(line.text[end - 1])) --end;
  if (first == end) return;
  line.x += kCell * static_cast<int>(first);
  line.text = line.text.Sub(first, end - first);
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<TextLine> ReadScreenText(std::span<const std::uint8_t> pixels,
                                     std::span<const DrawnGlyph> glyphs) {
  std::vector<DrawnGlyph> visible = VisibleGlyphs(pixels, glyphs);
  std::sort(visible.begin(), visible.end(), [](const DrawnGlyph& a, const DrawnGlyph& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::vector<TextLine> lines;
  TextLine line;
  for (const DrawnGlyph& glyph : visible) {
    // The glyph must sit exactly one cell past the last: a line at x 16 with 3 glyphs goes on only
    // at x 40. A blank of another colour also ends the line.
    const bool continues = !line.text.Empty() && glyph.y == line.y && glyph.color == line.color &&
                           glyph.x == line.x + kCell * static_cast<int>(line.text.Length());
    if (!continues) {
      AddLine(lines, std::move(line));
      line = {glyph.x, glyph.y, glyph.color, {}};
    }
    line.text.Append(glyph.code);
  }
  // The loop stores a line only when the next one starts, so the last is still pending here.
  AddLine(lines, std::move(line));
  return lines;
}

std::vector<TextLine> ReadScreenText(const Framebuffer& frame) {
  return ReadScreenText(frame.Pixels(), frame.Glyphs());
}

std::string PlainText(std::span<const TextLine> lines) {
  std::vector<const TextLine*> order;
  for (const TextLine& line : lines) order.push_back(&line);
  std::stable_sort(order.begin(), order.end(),
                   [](const TextLine* a, const TextLine* b) { return a->y < b->y; });
  std::string out;
  std::size_t next = 0;
  while (next < order.size()) {
    // Heights are measured from the row's topmost line, not the previous one, so rows cannot
    // chain: of y 100, 103 and 106, the first two share a row and 106 starts another.
    const int top = order[next]->y;
    std::size_t end = next;
    while (end < order.size() && order[end]->y < top + kCell / 2) ++end;
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(next),
                     order.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const TextLine* a, const TextLine* b) { return a->x < b->x; });
    std::string row;
    int row_end_x = 0;
    for (std::size_t i = next; i < end; ++i) {
      const TextLine& line = *order[i];
      // Rounds to the nearest column: x 19 gives 2, x 20 gives 3. Rounding can swallow a gap: one
      // glyph at x 4 fills column 1 and ends at pixel 12, a line at x 16 rounds to column 2, and
      // the code below moves it to 3.
      auto column = static_cast<std::size_t>((line.x + kCell / 2) / kCell);
      // Half a glyph of space between two pieces reads as a blank.
      if (!row.empty() && line.x - row_end_x >= kCell / 2)
        column = std::max(column, row.size() + 1);
      if (row.size() < column) row.append(column - row.size(), ' ');
      row += line.text.View();
      row_end_x = line.x + kCell * static_cast<int>(line.text.Length());
    }
    // For a row of spaces only, npos + 1 wraps to 0 and the row comes out empty.
    out += Cp437ToUtf8(row.substr(0, row.find_last_not_of(' ') + 1));
    out += '\n';
    next = end;
  }
  return out;
}

}  // namespace velmora
