#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace velmora {

// Palette indices row by row, one byte a pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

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

// Reads a palette PNG of any bit depth as its indices; nullopt for a missing,
// damaged or non-palette file. The palette colours are ignored: indices are
// what the screen holds.
std::optional<IndexedImage> ReadIndexedPng(const std::string& path);

}  // namespace velmora
