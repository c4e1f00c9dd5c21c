// Random texts and fills drawn at random places, in random colours, read
// back: every glyph that nothing drawn later overlaps, and whose cell is not
// all its own colour, is read at its place in its colour, and everything read
// is a glyph drawn there whose set pixels show its colour. Moved blocks
// (GetImage, then PutImage elsewhere) carry what they showed.
//
// The input is a list of operations of 8 bytes: kind, x (2), y (2), colour,
// and two bytes of detail (the text's length and first code, or a fill's
// pattern and size).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/screen_text.h"

namespace velmora {
namespace {

struct Area {
  int x1, y1, x2, y2;
  bool Overlaps(const Area& other) const {
    return x1 <= other.x2 && other.x1 <= x2 && y1 <= other.y2 && other.y1 <= y2;
  }
};

bool Blank(std::uint8_t code) {
  return kFont8x8[code] == std::array<std::uint8_t, 8>{};
}

bool SetsPixels(std::span<const std::uint8_t> pixels, const DrawnGlyph& glyph) {
  const auto& rows = kFont8x8[glyph.code];
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if ((rows[row] & (0x80 >> column)) == 0) continue;
      const std::size_t at =
          static_cast<std::size_t>(glyph.y + row) * kScreenWidth + glyph.x + column;
      if (pixels[at] != glyph.color) return false;
    }
  }
  return true;
}

bool CellAllOf(std::span<const std::uint8_t> pixels, const DrawnGlyph& glyph) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const std::size_t at =
          static_cast<std::size_t>(glyph.y + row) * kScreenWidth + glyph.x + column;
      if (pixels[at] != glyph.color) return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  Framebuffer frame;
  // The glyphs drawn whole on the screen, and whether anything was drawn
  // over each since.
  struct Expected {
    DrawnGlyph glyph;
    bool overlapped = false;
  };
  std::vector<Expected> expected;
  const auto drawn_over = [&](const Area& area) {
    for (Expected& entry : expected) {
      const Area cell{entry.glyph.x, entry.glyph.y, entry.glyph.x + 7, entry.glyph.y + 7};
      if (cell.Overlaps(area)) entry.overlapped = true;
    }
  };
  std::vector<std::uint8_t> block;
  for (std::size_t at = 0; at + 8 <= size && at < std::size_t{8} * 200; at += 8) {
    const std::uint8_t* op = data + at;
    const int x = (op[1] | op[2] << 8) % (kScreenWidth + 16) - 8;
    const int y = (op[3] | op[4] << 8) % (kScreenHeight + 16) - 8;
    const std::uint8_t color = op[5] & 15;
    switch (op[0] % 4) {
      case 0:
      case 1: {
        Text text;
        for (int i = 0; i < op[6] % 24; ++i) {
          text.Append(static_cast<std::uint8_t>(op[7] + i * 37 * (op[0] >> 2)));
        }
        frame.SetTextJustify(0, 2);
        frame.SetColor(color);
        frame.OutTextXY(x, y, text);
        if (x < 0) break;
        for (std::size_t i = 0; i < text.Length(); ++i) {
          const int left = x + 8 * static_cast<int>(i);
          if (left >= kScreenWidth) break;
          if (!Blank(text[i])) drawn_over({left, y, left + 7, y + 7});
          if (left + 8 > kScreenWidth || y < 0 || y + 8 > kScreenHeight) continue;
          expected.push_back(
              {{static_cast<std::int16_t>(left), static_cast<std::int16_t>(y), text[i], color}});
        }
        break;
      }
      case 2: {
        const int width = op[7] % 64 * 4;
        const int height = op[7] / 64 * 40 + op[6] % 8;
        frame.SetFillStyle(op[6] % 13, color);
        frame.Bar(x, y, x + width, y + height);
        drawn_over({x, y, x + width, y + height});
        break;
      }
      default: {
        // A block of the area at (x, y), put back at a place given by the detail bytes.
        const int x2 = std::min(x + op[7], kScreenWidth - 1);
        const int y2 = std::min(y + op[6] % 64, kScreenHeight - 1);
        if (x2 < x || y2 < y) break;  // GetImage would take the corners the other way round
        const int to_x = std::max(x + (op[6] & 0x3F) - 32, 0);
        const int to_y = std::max(y + (op[7] & 0x3F) - 32, 0);
        block.assign(Framebuffer::ImageSize(x, y, x2, y2), 0);
        if (block.empty()) break;
        frame.GetImage(x, y, x2, y2, block);
        const std::vector<Expected> before = expected;
        frame.PutImage(to_x, to_y, block);
        const int width = x2 - x + 1;
        const int height = y2 - y + 1;
        if (to_x + width > kScreenWidth) break;  // PutImage drew nothing
        // The block's pixels replace whatever was drawn there: only what it held shows.
        const Area put{to_x, to_y, to_x + width - 1, to_y + height - 1};
        std::erase_if(expected, [&](const Expected& entry) {
          return Area{entry.glyph.x, entry.glyph.y, entry.glyph.x + 7, entry.glyph.y + 7}.Overlaps(
              put);
        });
        for (const Expected& entry : before) {
          const DrawnGlyph& glyph = entry.glyph;
          const bool inside =
              glyph.x >= x && glyph.y >= y && glyph.x + 7 <= x2 && glyph.y + 7 <= y2;
          const int moved_x = glyph.x - x + to_x;
          const int moved_y = glyph.y - y + to_y;
          if (!inside || moved_y + 8 > kScreenHeight) continue;
          // One drawn over may still show and move along; it need not be read.
          expected.push_back({{static_cast<std::int16_t>(moved_x),
                               static_cast<std::int16_t>(moved_y), glyph.code, glyph.color},
                              entry.overlapped});
        }
        break;
      }
    }
  }
  const std::vector<TextLine> lines = ReadScreenText(frame);
  std::vector<DrawnGlyph> read;
  for (const TextLine& line : lines) {
    fuzz::Require(
        !line.text.Empty() && !Blank(line.text[0]) && !Blank(line.text[line.text.Length() - 1]),
        "a line is not empty and has no blank at either end");
    for (std::size_t i = 0; i < line.text.Length(); ++i) {
      read.push_back({static_cast<std::int16_t>(line.x + 8 * static_cast<int>(i)),
                      static_cast<std::int16_t>(line.y), line.text[i], line.color});
    }
  }
  const auto pixels = frame.Pixels();
  for (const DrawnGlyph& glyph : read) {
    fuzz::Require(SetsPixels(pixels, glyph), "what is read shows its pixels in its colour");
    fuzz::Require(std::any_of(expected.begin(), expected.end(),
                              [&](const Expected& entry) { return entry.glyph == glyph; }),
                  "what is read was drawn there");
  }
  for (const Expected& entry : expected) {
    if (entry.overlapped || Blank(entry.glyph.code) || CellAllOf(pixels, entry.glyph)) continue;
    fuzz::Require(std::find(read.begin(), read.end(), entry.glyph) != read.end(),
                  "a glyph nothing was drawn over is read");
  }
  (void)PlainText(lines);
  return 0;
}
