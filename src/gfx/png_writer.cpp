/*
 * Encodes an image as a PNG in memory, from 4-bit palette indices or 32-bit ARGB pixels.
 * IndexedPng and ArgbPng check the size, lay the pixels out as PNG rows and hand them to Png,
 * which compresses them with zlib and wraps the result in chunks. FramePng sends a whole
 * framebuffer down the indexed route. An empty vector means failure: a size out of range, a pixel
 * count that does not match, an index past 15 or a zlib error.
 */
#include "gfx/png_writer.h"

#include <zlib.h>

#include <array>
#include <string_view>
#include <vector>

#include "gfx/palette.h"

namespace velmora {
namespace {

// PNG on zlib alone, on every toolchain: palette or RGBA, no interlace.

// Far above any screen.
constexpr std::uint32_t kMaxDimension = 8192;
constexpr int kPaletteSize = 16;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColorTypePalette = 3;
constexpr std::uint8_t kColorTypeRgba = 6;

// PNG stores its numbers with the highest byte first, whatever the host: 640 is 0x280 and goes out
// as 00 00 02 80.
void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& file, std::string_view type,
                 const std::vector<std::uint8_t>& data) {
  PutU32(file, static_cast<std::uint32_t>(data.size()));
  // The CRC leaves out the length, so the start of the type is noted after that is written. It is
  // kept as an offset because the inserts may move the buffer.
  const std::size_t type_at = file.size();
  file.insert(file.end(), type.begin(), type.end());
  file.insert(file.end(), data.begin(), data.end());
  const uLong crc =
      crc32(crc32(0, nullptr, 0), file.data() + type_at, static_cast<uInt>(file.size() - type_at));
  PutU32(file, static_cast<std::uint32_t>(crc));
}

// Runs before any buffer size is worked out. The sign is tested ahead of the casts, and the bound
// keeps the largest raw image, 8192 rows of 1 + 4 * 8192 bytes, near 268 million bytes, which fits
// a 32-bit length.
bool FitsPng(int width, int height) {
  return width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= kMaxDimension &&
         static_cast<std::uint32_t>(height) <= kMaxDimension;
}

struct PixelKind {
  std::uint8_t bit_depth;
  std::uint8_t color_type;
};

// `raw`: the rows, each after its filter type byte; `palette` empty for none.
std::vector<std::uint8_t> Png(int width, int height, PixelKind kind,
                              const std::vector<std::uint8_t>& raw,
                              const std::vector<std::uint8_t>& palette) {
  // Goes into compress2 as the room available and comes back as the bytes used, hence the resize
  // afterwards.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {kind.bit_depth, kind.color_type, 0, 0, 0});
  std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
  AppendChunk(file, "IHDR", header);
  // The palette has to stand before the image data. RGBA images pass none and get no PLTE chunk.
  if (!palette.empty()) AppendChunk(file, "PLTE", palette);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", {});
  return file;
}

}  // namespace

std::vector<std::uint8_t> IndexedPng(int width, int height, std::span<const std::uint8_t> indices,
                                     std::uint8_t background) {
  if (!FitsPng(width, height)) return {};
  const auto row_pixels = static_cast<std::size_t>(width);
  if (indices.size() != row_pixels * static_cast<std::size_t>(height)) return {};

  // Each row: filter type 0, then two pixels a byte, the left one in the high nibble.
  const std::size_t row_bytes = 1 + (row_pixels + 1) / 2;
  // The zero fill matters: it sets the filter bytes, lets the nibbles be combined with |=, and
  // leaves the spare low nibble of an odd row at 0.
  std::vector<std::uint8_t> raw(row_bytes * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    std::uint8_t* row = raw.data() + y * row_bytes + 1;
    const std::uint8_t* source = indices.data() + y * row_pixels;
    for (std::size_t x = 0; x < row_pixels; ++x) {
      // A larger index does not fit a nibble, and in the right half it would alter the pixel to
      // its left.
      if (source[x] >= kPaletteSize) return {};
      // Neighbouring pixels 9 and 4 become the byte 0x94.
      row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? source[x] << 4 : source[x]);
    }
  }
  std::vector<std::uint8_t> palette;
  for (int i = 0; i < kPaletteSize; ++i) {
    // Index 0 shows as the background colour: with background 1, its entry is the blue {0x00,
    // 0x00, 0xAA}.
    const Rgb& rgb = kVgaPalette[i == 0 ? background & 15 : i];
    palette.insert(palette.end(), {rgb.r, rgb.g, rgb.b});
  }
  return Png(width, height, {4, kColorTypePalette}, raw, palette);
}

std::vector<std::uint8_t> ArgbPng(int width, int height, std::span<const std::uint32_t> argb) {
  if (!FitsPng(width, height)) return {};
  const auto row_pixels = static_cast<std::size_t>(width);
  if (argb.size() != row_pixels * static_cast<std::size_t>(height)) return {};
  // Each row: filter type 0, then red, green, blue and alpha a pixel.
  const std::size_t row_bytes = 1 + 4 * row_pixels;
  std::vector<std::uint8_t> raw(row_bytes * static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    std::uint8_t* row = raw.data() + y * row_bytes + 1;
    for (std::size_t x = 0; x < row_pixels; ++x) {
      // Alpha moves from the top byte to the end: 0xFF102030 becomes 10 20 30 FF.
      const std::uint32_t pixel = argb[y * row_pixels + x];
      row[4 * x] = static_cast<std::uint8_t>(pixel >> 16);
      row[4 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
      row[4 * x + 2] = static_cast<std::uint8_t>(pixel);
      row[4 * x + 3] = static_cast<std::uint8_t>(pixel >> 24);
    }
  }
  return Png(width, height, {8, kColorTypeRgba}, raw, {});
}

std::vector<std::uint8_t> FramePng(const Framebuffer& frame) {
  return IndexedPng(kScreenWidth, kScreenHeight, frame.Pixels(), frame.State().background);
}

}  // namespace velmora
