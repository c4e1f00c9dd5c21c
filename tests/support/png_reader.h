#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Palette indices row by row, one byte a pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
};

// Reads a palette PNG of any bit depth as its indices; nullopt for a missing,
// damaged or non-palette file. The palette colours are ignored: indices are
// what the screen holds.
std::optional<IndexedImage> ReadIndexedPng(const std::string& path);

}  // namespace velmora
