#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "gfx/framebuffer.h"

namespace velmora {

// Writes a 16-colour palette PNG (4 bits a pixel) of `indices` (each 0..15,
// width * height of them). Palette entry 0 shows kVgaPalette[background & 15],
// as the screen shows index 0 in the background colour. False on any error;
// the file at `path` is then left as it was.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> indices, std::uint8_t background = 0);

bool WriteFramePng(const std::filesystem::path& path, const Framebuffer& frame);

// Writes an 8-bit RGBA PNG of `argb` (0xAARRGGBB, straight alpha, width *
// height of them), as WriteIndexedPng does.
bool WriteArgbPng(const std::filesystem::path& path, int width, int height,
                  std::span<const std::uint32_t> argb);

}  // namespace velmora
