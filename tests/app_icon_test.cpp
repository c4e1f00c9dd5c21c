/*
 * Probes single pixels of the icon bitmap at each listed size and searches the text of its SVG
 * form, so that both keep the blue screen with rounded corners.
 */
#include "hosts/shared/app_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velmora {
namespace {

std::uint32_t At(const std::vector<std::uint32_t>& pixels, int size, int x, int y) {
  return pixels[static_cast<std::size_t>(y) * size + x];
}

TEST(AppIconTest, EverySizeHasClearRoundedCornersAndTheBlueScreen) {
  for (const int size : kIconSizes) {
    SCOPED_TRACE(size);
    const std::vector<std::uint32_t> pixels = IconPixels(size);
    // This must hold before At runs, because indexing a vector checks no bounds.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size) * size);
    EXPECT_EQ(At(pixels, size, 0, 0) >> 24, 0u) << "corner";
    // The probe scales with the icon: column 6, row 32 at size 64, while a size of 16 would round
    // down to column 1.
    EXPECT_EQ(At(pixels, size, size - 1, size - 1) >> 24, 0u) << "corner";
    // Left of the glyph, below the menu bar: opaque blue.
    EXPECT_EQ(At(pixels, size, size * 6 / 64, size / 2), 0xFF0000AAu);
  }
}

TEST(AppIconTest, TheSvgDrawsTheSameShapes) {
  const std::string svg = IconSvg();
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  EXPECT_NE(
      svg.find("<rect x=\"2\" y=\"2\" width=\"60\" height=\"60\" rx=\"10\" fill=\"#0000AA\"/>"),
      std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace velmora
