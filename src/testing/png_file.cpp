/*
 * Saves palette pictures as 4-bit PNG files through libpng and reads palette PNGs back as one
 * index per byte. The public functions own the file, the libpng structures and the pixel memory,
 * and pass raw pointers to the Encode and Decode helpers, where libpng's errors land by longjmp
 * and become a false result. Writing checks and packs all pixels before a file is opened. Reading
 * needs DecodeHeader first, since its size decides the memory DecodeRows fills.
 */
#include "testing/png_file.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "platform/palette.h"

namespace velmora {
namespace {

// Far above any screen; a damaged header must not make us allocate gigabytes.
constexpr png_uint_32 kMaxDimension = 8192;
// As many colours as a 4-bit pixel can select, so this and the bit depth given to png_set_IHDR
// belong together.
constexpr int kPaletteSize = 16;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Failures reach the caller as a return value; libpng's messages would only
// clutter test output.
[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  // Lands in the setjmp of the helper that is running, so libpng calls that can fail belong inside
  // such a helper.
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

struct WriteStructs {
  WriteStructs() = default;
  WriteStructs(const WriteStructs&) = delete;
  WriteStructs& operator=(const WriteStructs&) = delete;
  // The destroy function accepts null pointers, so this also holds when one or both structures
  // could not be created.
  ~WriteStructs() { png_destroy_write_struct(&png, &info); }

  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  // Members initialise in declaration order, so png is ready here. A null info stands for the
  // failure of either creation, which is why callers test info alone.
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
};

struct ReadStructs {
  ReadStructs() = default;
  ReadStructs(const ReadStructs&) = delete;
  ReadStructs& operator=(const ReadStructs&) = delete;
  ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }

  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
};

// The functions that call setjmp hold nothing with a destructor and change no
// local after it, so a longjmp out of libpng skips no cleanup and leaves no
// indeterminate value; their callers own every resource.

bool Encode(png_structp png, png_infop info, std::FILE* file, png_uint_32 width, png_uint_32 height,
            png_const_colorp palette, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, kPaletteSize);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

bool DecodeHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32* width,
                  png_uint_32* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Has to precede png_read_info, which then raises an error for a larger picture before its size
  // is used for an allocation.
  png_set_user_limits(png, kMaxDimension, kMaxDimension);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
  // Widens pixels of 1, 2 or 4 bits to a byte each. The row size reported further down reflects
  // this only after png_read_update_info.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  // The caller gives each row exactly width bytes, so any other row size would make libpng write
  // outside its row.
  return png_get_rowbytes(png, info) == *width;
}

bool DecodeRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::string& path, int width, int height,
                     std::span<const std::uint8_t> indices, std::uint8_t background) {
  if (width <= 0 || height <= 0 || static_cast<png_uint_32>(width) > kMaxDimension ||
      static_cast<png_uint_32>(height) > kMaxDimension) {
    return false;
  }
  const auto row_pixels = static_cast<std::size_t>(width);
  if (indices.size() != row_pixels * static_cast<std::size_t>(height)) return false;

  // Two pixels a byte, the left one in the high nibble.
  const std::size_t row_bytes = (row_pixels + 1) / 2;
  // The |= below relies on the vector starting at zero. With an odd width the last low nibble
  // stays 0: 5 pixels take 3 bytes a row.
  std::vector<png_byte> packed(row_bytes * static_cast<std::size_t>(height));
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    png_bytep row = packed.data() + y * row_bytes;
    rows[y] = row;
    const std::uint8_t* source = indices.data() + y * row_pixels;
    for (std::size_t x = 0; x < row_pixels; ++x) {
      // A value of 16 at an odd x would set a bit in the left neighbour's nibble.
      if (source[x] >= kPaletteSize) return false;
      row[x / 2] |= static_cast<png_byte>(x % 2 == 0 ? source[x] << 4 : source[x]);
    }
  }

  std::array<png_color, kPaletteSize> palette;
  for (int i = 0; i < kPaletteSize; ++i) {
    // Only entry 0 follows the background: with background 1, pixels of index 0 show
    // kVgaPalette[1] while their stored index remains 0.
    const Rgb& rgb = kVgaPalette[i == 0 ? background & 15 : i];
    palette[i] = {rgb.r, rgb.g, rgb.b};
  }

  WriteStructs structs;
  if (structs.info == nullptr) return false;
  // Written beside and renamed over, so a failure keeps whatever `path` held.
  const std::string partial_path = path + ".partial";
  FilePtr file(std::fopen(partial_path.c_str(), "wb"));
  if (!file) return false;
  const bool encoded =
      Encode(structs.png, structs.info, file.get(), width, height, palette.data(), rows.data());
  // Closing flushes the buffered bytes, so a full disk may show up only here. release() keeps
  // FileCloser from closing the file a second time.
  const bool closed = std::fclose(file.release()) == 0;
  if (encoded && closed && std::rename(partial_path.c_str(), path.c_str()) == 0) return true;
  std::remove(partial_path.c_str());
  return false;
}

bool WriteFramePng(const std::string& path, const Framebuffer& frame) {
  return WriteIndexedPng(path, kScreenWidth, kScreenHeight, frame.Pixels(),
                         frame.State().background);
}

std::optional<IndexedImage> ReadIndexedPng(const std::string& path) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  ReadStructs structs;
  if (structs.info == nullptr) return std::nullopt;

  png_uint_32 width = 0;
  png_uint_32 height = 0;
  if (!DecodeHeader(structs.png, structs.info, file.get(), &width, &height)) return std::nullopt;

  // The indices come back as stored, without the file's palette. They can exceed 15, because a
  // palette PNG may use 8 bits a pixel.
  IndexedImage image{static_cast<int>(width), static_cast<int>(height),
                     std::vector<std::uint8_t>(std::size_t{width} * height)};
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = image.indices.data() + y * width;
  if (!DecodeRows(structs.png, rows.data())) return std::nullopt;
  return image;
}

}  // namespace velmora
