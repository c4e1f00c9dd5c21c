/*
 * Decodes a palette PNG into one index per pixel and gives up with nullopt as soon as a check
 * fails. ReadIndexedPng loads the whole file, walks its chunks while checking lengths and
 * checksums, and collects the header and the compressed data. It then inflates that data in one
 * go, and for each row from the top calls Unfilter and splits the bytes into pixels. The row order
 * matters, because a filter may refer to the finished row above.
 */
#include "support/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace velmora {
namespace {

// Palette files of every bit depth, read on zlib alone, independently of the
// writer whose files the tests check.

// Far above any screen; a damaged header must not make us allocate gigabytes.
constexpr std::uint32_t kMaxDimension = 8192;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColorTypePalette = 3;

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads a big-endian number; four bytes must be readable. Each byte is widened before its shift,
// so a high bit cannot run into the sign of an int. The bytes 0, 0, 1, 64 give 256 + 64 = 320.
std::uint32_t GetU32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// An empty file gives an empty vector, not nullopt; the caller's size check turns it down.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> block;
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // fread returns 0 both at the end of the file and on an error, so only ferror shows that the
  // bytes are incomplete.
  if (std::ferror(file.get()) != 0) return std::nullopt;
  return bytes;
}

// Chooses the neighbour closest to left + up - up_left, with ties going to left, then up. The
// order of the comparisons must stay, or rows decode differently from how they were encoded. For
// left 10, up 20 and up_left 12 the estimate is 18, the distances are 8, 2 and 6, and the result
// is 20.
int Paeth(int left, int up, int up_left) {
  const int estimate = left + up - up_left;
  const int to_left = std::abs(estimate - left);
  const int to_up = std::abs(estimate - up);
  const int to_up_left = std::abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return left;
  return to_up <= to_up_left ? up : up_left;
}

// Undoes a row's filter in place; `previous` is the row above, zeros for the
// first. A palette pixel is at most one byte, so the byte to the left is the
// neighbour every filter uses.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous,
              std::size_t size) {
  // Left to right, because row[i - 1] must already hold its unfiltered value when the next byte
  // uses it.
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i > 0 ? row[i - 1] : 0;
    const int up = previous[i];
    const int up_left = i > 0 ? previous[i - 1] : 0;
    int predictor = 0;
    switch (filter) {
      case 0:
        return true;
      case 1:
        predictor = left;
        break;
      case 2:
        predictor = up;
        break;
      case 3:
        // Summed as int, so the average keeps the carry: 200 and 100 give 150.
        predictor = (left + up) / 2;
        break;
      case 4:
        predictor = Paeth(left, up, up_left);
        break;
      default:
        return false;
    }
    // The cast wraps modulo 256, as the filters require: 200 + 100 becomes 44.
    row[i] = static_cast<std::uint8_t>(row[i] + predictor);
  }
  return true;
}

// After ParseHeader accepts it, both dimensions lie in 1 to kMaxDimension and the depth is 1, 2, 4
// or 8.
struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 0;
};

// The length is checked first, since the fields are read at fixed offsets up to byte 12.
std::optional<Header> ParseHeader(const std::uint8_t* data, std::uint32_t length) {
  if (length != 13) return std::nullopt;
  const Header header{GetU32(data), GetU32(data + 4), data[8]};
  const bool depth_ok = header.bit_depth == 1 || header.bit_depth == 2 || header.bit_depth == 4 ||
                        header.bit_depth == 8;
  // Compression, filter method and interlace: only the standard ones, no interlace.
  if (!depth_ok || data[9] != kColorTypePalette || data[10] != 0 || data[11] != 0 ||
      data[12] != 0 || header.width == 0 || header.height == 0 || header.width > kMaxDimension ||
      header.height > kMaxDimension) {
    return std::nullopt;
  }
  return header;
}

}  // namespace

std::optional<IndexedImage> ReadIndexedPng(const std::string& path) {
  const std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path);
  if (!file || file->size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), file->begin())) {
    return std::nullopt;
  }
  std::optional<Header> header;
  std::vector<std::uint8_t> packed;
  bool ended = false;
  for (std::size_t at = kSignature.size(); !ended;) {
    // Length, type and checksum take 12 bytes even in an empty chunk. `at` never passes the end of
    // the file, so the subtraction cannot wrap, and a file that runs out before IEND is refused
    // here.
    if (file->size() - at < 12) return std::nullopt;
    const std::uint32_t length = GetU32(file->data() + at);
    // Must come before the checksum is read, which lies behind the data at an offset taken from
    // the file.
    if (length > file->size() - at - 12) return std::nullopt;
    const std::uint8_t* type = file->data() + at + 4;
    const std::uint8_t* data = type + 4;
    // The checksum covers the type and the data but not the length field, hence the start at
    // `type` and the 4 extra bytes.
    const uLong crc = crc32(crc32(0, nullptr, 0), type, length + 4);
    if (GetU32(data + length) != static_cast<std::uint32_t>(crc)) return std::nullopt;
    // Chunks with other names, the palette among them, are passed over once their checksum has
    // matched.
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR") {
      header = ParseHeader(data, length);
      if (!header) return std::nullopt;
    } else if (name == "IDAT") {
      // The compressed stream may be split between IDAT chunks at any byte, so the pieces are
      // joined and inflated only after the loop.
      packed.insert(packed.end(), data, data + length);
    } else if (name == "IEND") {
      ended = true;
    }
    at += std::size_t{length} + 12;
  }
  if (!header) return std::nullopt;

  const std::size_t width = header->width;
  // Rounded up to whole bytes: 9 pixels of 1 bit take 2 bytes, 5 pixels of 4 bits take 3.
  const std::size_t row_bytes = (width * static_cast<std::size_t>(header->bit_depth) + 7) / 8;
  // Each row has one more byte in front, which names its filter.
  std::vector<std::uint8_t> raw((row_bytes + 1) * header->height);
  uLongf raw_size = static_cast<uLongf>(raw.size());
  // uncompress fails when the data would overflow the buffer, and the size comparison catches data
  // that ends too early.
  if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      raw_size != raw.size()) {
    return std::nullopt;
  }

  IndexedImage image{static_cast<int>(header->width), static_cast<int>(header->height),
                     std::vector<std::uint8_t>(width * header->height)};
  // Stands in for the row above the first one.
  const std::vector<std::uint8_t> zeros(row_bytes);
  const std::uint8_t* previous = zeros.data();
  const int depth = header->bit_depth;
  const int per_byte = 8 / depth;
  const auto mask = static_cast<std::uint8_t>((1 << depth) - 1);
  for (std::size_t y = 0; y < header->height; ++y) {
    std::uint8_t* row = raw.data() + y * (row_bytes + 1);
    if (!Unfilter(row[0], row + 1, previous, row_bytes)) return std::nullopt;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t byte = row[1 + x / static_cast<std::size_t>(per_byte)];
      // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 is the second in byte 1,
      // so the shift is 8 - 2 * 2 = 4.
      const int shift = 8 - depth * (1 + static_cast<int>(x % static_cast<std::size_t>(per_byte)));
      image.indices[y * width + x] = static_cast<std::uint8_t>((byte >> shift) & mask);
    }
    // Points into `raw`, where the row has been unfiltered in place, as the next row's filter
    // needs it.
    previous = row + 1;
  }
  return image;
}

}  // namespace velmora
