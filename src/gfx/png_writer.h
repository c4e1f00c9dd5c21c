#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/framebuffer.h"

namespace velmora {

// The PNG files of the program's pictures, as bytes: where they go is the
// writer's business (os/safe_file.h). Each is empty when the picture cannot
// be one (no pixels, too large, or not as many values as pixels).

// A 16-colour palette PNG (4 bits a pixel) of `indices` (each 0..15, width *
// height of them). Palette entry 0 shows kVgaPalette[background & 15], as the
// screen shows index 0 in the background colour.
std::vector<std::uint8_t> IndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                     std::uint8_t background = 0);

std::vector<std::uint8_t> FramePng(const Framebuffer& frame);

// An 8-bit RGBA PNG of `argb` (0xAARRGGBB, straight alpha, width * height of them).
std::vector<std::uint8_t> ArgbPng(int width, int height, std::span<const std::uint32_t> argb);

}  // namespace velmora
