#include "gfx/glyph_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"

namespace velmora {
namespace {

// A log that fills up with repeats keeps the newest copy of each glyph, in
// the order they were drawn, whatever else of it repeats.
TEST(GlyphLogTest, RepeatsLeaveTheNewestCopyOfEachGlyphInDrawingOrder) {
  const std::vector<std::uint8_t> pixels(std::size_t{kScreenWidth} * kScreenHeight, 0);
  // Enough to make the log drop its repeats at the last one, with place,
  // code and colour repeating at different periods.
  constexpr int kGlyphCount = 4096;
  std::vector<DrawnGlyph> drawn;
  drawn.reserve(kGlyphCount);
  for (int i = 0; i < kGlyphCount; ++i) {
    drawn.push_back({static_cast<std::int16_t>(i % 50 * 8), static_cast<std::int16_t>(i % 7 * 8),
                     static_cast<std::uint8_t>('A' + i % 3), static_cast<std::uint8_t>(1 + i % 2)});
  }
  GlyphLog log;
  log.Clear();
  for (const DrawnGlyph& glyph : drawn) log.Add(glyph, pixels);
  std::vector<DrawnGlyph> newest;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    bool drawn_again = false;
    for (std::size_t later = i + 1; later < drawn.size() && !drawn_again; ++later) {
      drawn_again = drawn[later] == drawn[i];
    }
    if (!drawn_again) newest.push_back(drawn[i]);
  }
  ASSERT_LT(newest.size(), drawn.size());
  EXPECT_EQ(std::vector<DrawnGlyph>(log.Glyphs().begin(), log.Glyphs().end()), newest);
}

}  // namespace
}  // namespace velmora
