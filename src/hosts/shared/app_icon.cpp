/*
 * Draws one table of rounded rectangles in two ways: as pixels, by testing sample points against
 * the shapes, and as SVG text with one element per shape. Both follow the table's order, so a
 * later shape covers an earlier one, and both take their colours from kVgaPalette. Nothing is kept
 * between calls.
 */
#include "hosts/shared/app_icon.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "gfx/palette.h"

namespace velmora {
namespace {

// A rounded rectangle on a grid of 64 × 64 units, painted in table order, in
// a colour of the program's palette.
struct IconShape {
  double left, top, right, bottom, radius;
  std::uint8_t colour;
};

constexpr double kGrid = 64;

// The dark gray pieces are the white ones moved 2 units right and down; they must come first, or
// they would cover the white.
constexpr std::array<IconShape, 11> kShapes = {{
    {2, 2, 62, 62, 10, kBlue},
    {8, 8, 56, 18, 2, kLightGray},   // menu bar
    {44, 10, 54, 16, 1, kYellow},    // clock
    {18, 26, 50, 31, 1, kDarkGray},  // shadow of "II"
    {22, 28, 30, 54, 0, kDarkGray},
    {38, 28, 46, 54, 0, kDarkGray},
    {18, 51, 50, 56, 1, kDarkGray},
    {16, 24, 48, 29, 1, kWhite},  // "II"
    {20, 26, 28, 52, 0, kWhite},
    {36, 26, 44, 52, 0, kWhite},
    {16, 49, 48, 54, 1, kWhite},
}};

// Measures from the nearest point of the rectangle shrunk by its radius, which rounds only the
// corners: in the first shape (3, 3) clamps to (12, 12), and 81 + 81 > 100 leaves it outside. The
// radius must not exceed half the shorter side, or clamp's bounds cross.
bool Contains(const IconShape& shape, double x, double y) {
  if (x < shape.left || x >= shape.right || y < shape.top || y >= shape.bottom) return false;
  const double r = shape.radius;
  const double cx = std::clamp(x, shape.left + r, shape.right - r);
  const double cy = std::clamp(y, shape.top + r, shape.bottom - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

}  // namespace

std::vector<std::uint32_t> IconPixels(int size) {
  // 8 × 8 samples a pixel: enough for smooth corners at every installed size.
  constexpr int kSamples = 8;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  // Grid units per sample: at size 16, 64 / 128 = 0.5, with the first sample centred at 0.25.
  const double unit = kGrid / (size * kSamples);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      std::array<int, 3> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double gx = ((x * kSamples + sx) + 0.5) * unit;
          const double gy = ((y * kSamples + sy) + 0.5) * unit;
          const IconShape* top = nullptr;
          for (const IconShape& shape : kShapes) {
            // No early exit: the last match is the topmost shape.
            if (Contains(shape, gx, gy)) top = &shape;
          }
          if (top == nullptr) continue;
          ++covered;
          const Rgb rgb = kVgaPalette[top->colour];
          sum[0] += rgb.r;
          sum[1] += rgb.g;
          sum[2] += rgb.b;
        }
      }
      std::uint32_t pixel = 0;
      if (covered > 0) {
        // Alpha is the covered share: 32 of 64 samples give 127. Colour is averaged over covered
        // samples only, rounded to nearest, so edges do not darken.
        pixel = static_cast<std::uint32_t>(covered * 255 / (kSamples * kSamples)) << 24;
        for (int channel = 0; channel < 3; ++channel) {
          pixel |= static_cast<std::uint32_t>((sum[channel] + covered / 2) / covered)
                   << (16 - 8 * channel);
        }
      }
      pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return pixels;
}

std::string IconSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
      "viewBox=\"0 0 64 64\">\n";
  for (const IconShape& shape : kShapes) {
    const Rgb rgb = kVgaPalette[shape.colour];
    char rect[160];
    // SVG wants extents, not far edges: the menu bar's 8 to 56 becomes width 48.
    std::snprintf(rect, sizeof rect,
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" "
                  "fill=\"#%02X%02X%02X\"/>\n",
                  shape.left, shape.top, shape.right - shape.left, shape.bottom - shape.top,
                  shape.radius, rgb.r, rgb.g, rgb.b);
    svg += rect;
  }
  return svg + "</svg>\n";
}

}  // namespace velmora
