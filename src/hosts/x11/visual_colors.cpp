/*
 * Turns palette colours into pixel values for a visual's channel masks, and tells which windows
 * and images can be drawn that way. Both presenters' pixels depend on these answers.
 */
#include "hosts/x11/visual_colors.h"

#include <cstdint>

#include "gfx/palette.h"

namespace velmora {
namespace {

// Fits an 8-bit value to its mask's width and place. For mask 0xF800 (5 bits, shift 11), 255
// becomes 255 >> 3 = 31, then 0xF800; for a 10-bit mask it becomes 255 << 2 = 1020.
unsigned long Channel(std::uint8_t value, unsigned long mask) {
  // Counting the trailing zeros of 0 is undefined, so an empty mask leaves first.
  if (mask == 0) return 0;
  const int shift = __builtin_ctzl(mask);
  const int bits = __builtin_popcountl(mask);
  const unsigned long scaled = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8)
                                         : static_cast<unsigned long>(value) >> (8 - bits);
  return scaled << shift;
}

}  // namespace

TargetColors VisualColors(const Visual* visual) {
  return MapColors([visual](Rgb rgb) {
    return static_cast<std::uint32_t>(Channel(rgb.r, visual->red_mask) |
                                      Channel(rgb.g, visual->green_mask) |
                                      Channel(rgb.b, visual->blue_mask));
  });
}

bool DrawableImage(const XImage* image) {
  return (image->bits_per_pixel == 16 || image->bits_per_pixel == 32) &&
         image->byte_order == LSBFirst;
}

bool ReadMaskedVisual(Display* display, Window window, XWindowAttributes& attributes) {
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  const Visual* visual = attributes.visual;
  return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
}

}  // namespace velmora
