#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/palette.h"
#include "program/layout.h"

namespace velmora {

// Reads what the screen shows the way a user would: the tests look at pixels,
// never at the drawing calls, so a wrong place, colour or text shows up as a
// wrong word.

// The code of the glyph whose set pixels are exactly `rows`; printable codes
// first, so that a blank cell reads as " ". '\0' when no glyph fits.
inline char GlyphOfRows(const std::array<std::uint8_t, 8>& rows) {
  const auto matches = [&](int code) { return kFont8x8[code] == rows; };
  for (int code = 32; code < 127; ++code) {
    if (matches(code)) return static_cast<char>(code);
  }
  for (int code = 127; code < 256; ++code) {
    if (matches(code)) return static_cast<char>(code);
  }
  for (int code = 1; code < 32; ++code) {
    if (matches(code)) return static_cast<char>(code);
  }
  return '\0';
}

// The characters of up to `max_chars` 8 x 8 cells from (left, top) whose
// pixels of colour `ink` form glyphs; trailing blank cells are dropped.
inline std::string ReadText(const Framebuffer& frame, int left, int top, int max_chars,
                            std::uint8_t ink) {
  std::string text;
  for (int cell = 0; cell < max_chars; ++cell) {
    std::array<std::uint8_t, 8> rows{};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int x = left + 8 * cell + column;
        const int y = top + row;
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
        if (frame.At(x, y) == ink) rows[row] |= static_cast<std::uint8_t>(0x80 >> column);
      }
    }
    text.push_back(GlyphOfRows(rows));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The nine rows of the message log, oldest first: white text on the strip.
inline std::vector<std::string> LogRows(const Framebuffer& frame) {
  constexpr int kCharsThatFit = (kLogRight - kLogLeft + 1) / 8;
  std::vector<std::string> rows;
  rows.reserve(kLogRowCount);
  for (int row = 0; row < kLogRowCount; ++row) {
    rows.push_back(
        ReadText(frame, kLogLeft, kLogFirstRowTop + kLogRowStep * row, kCharsThatFit, kWhite));
  }
  return rows;
}

// The two colours of a shadowed text drawn left-justified and vertically
// centred at (x, y): `first` is what the first pass leaves as a fringe along
// the upper left edges, `second` the body of the letters drawn one pixel
// right and down.
struct ShadowColors {
  int first = -1;
  int second = -1;
  friend bool operator==(const ShadowColors&, const ShadowColors&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ShadowColors& colors) {
    return out << "{" << colors.first << ", " << colors.second << "}";
  }
};

inline ShadowColors ShadowColorsAt(const Framebuffer& frame, int x, int y, std::string_view text) {
  // The topmost set pixel of the first glyph: nothing of the second pass can
  // reach it, since the glyph has no pixel in the row above.
  const auto& glyph = kFont8x8[static_cast<std::uint8_t>(text.front())];
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      if ((glyph[row] & (0x80 >> column)) == 0) continue;
      const int left = x + column;
      const int top = y - 4 + row;
      return {frame.At(left, top), frame.At(left + 1, top + 1)};
    }
  }
  return {};
}

}  // namespace velmora
