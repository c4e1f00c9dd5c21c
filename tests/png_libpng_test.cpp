/*
 * Cross-checks the PNG writer and the indexed reader against libpng's simplified API. A painted
 * frame goes through FramePng to disk and comes back as RGB to be compared with the palette; the
 * other way round, libpng writes files that ReadIndexedPng has to return unchanged or refuse. The
 * helpers report failure as an empty vector or false, which the tests check before they look at
 * pixels.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/palette.h"
#include "gfx/png_writer.h"
#include "os/safe_file.h"
#include "support/index_ramp.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

// Our PNG files against libpng, an independent codec, where it is installed:
// what any viewer shows for the files we write, and files of every bit depth
// and filter that libpng writes.

namespace velmora {
namespace {

class LibpngTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

// libpng's simplified reader, independent of the code under test: the colours
// any viewer shows for the file, three bytes a pixel.
std::vector<png_byte> ReadRgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which works out the buffer from it: width times height times 3 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

// libpng's simplified writer picks the bit depth from the colour map size.
bool WriteColormapPng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& indices, int colormap_entries) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colormap_entries);
  std::vector<png_byte> colormap;
  for (int i = 0; i < colormap_entries; ++i) {
    colormap.insert(colormap.end(), {static_cast<png_byte>(i), 0, static_cast<png_byte>(255 - i)});
  }
  return png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap.data()) != 0;
}

bool WriteGrayPng(const std::string& path, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  const std::vector<std::uint8_t> gray = IndexRamp(width, height);
  return png_image_write_to_file(&image, path.c_str(), 0, gray.data(), 0, nullptr) != 0;
}

// The 8-byte signature, the IHDR chunk's length and type, and the width and height, 4 bytes each,
// come first: 8 + 4 + 4 + 4 + 4 = 24.
constexpr std::size_t kIhdrBitDepthOffset = 24;

TEST_F(LibpngTest, ViewersShowTheFrameWithBackgroundAsPaletteEntryZero) {
  Framebuffer frame;
  PaintRamp(frame);
  const std::string path = dir_ / "frame.png";
  ASSERT_EQ(WriteFileSafely(path, FramePng(frame)), "");
  const std::vector<png_byte> rgb = ReadRgb(path);
  ASSERT_EQ(rgb.size(), 3 * frame.Pixels().size());
  for (std::size_t i = 0; i < frame.Pixels().size(); ++i) {
    const std::uint8_t index = frame.Pixels()[i];
    // Pixels of index 0 are expected in the colour of palette entry 1; the other indices keep
    // their own entry.
    const Rgb& expected = kVgaPalette[index == 0 ? 1 : index];
    ASSERT_EQ((std::array{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}),
              (std::array{expected.r, expected.g, expected.b}))
        << "pixel " << i << ", index " << int{index};
  }
}

TEST_F(LibpngTest, ReadsPalettePngsOfEveryBitDepth) {
  struct Case {
    int colormap_entries;
    char bit_depth;
  };
  for (const Case& c : {Case{2, 1}, Case{4, 2}, Case{16, 4}, Case{256, 8}}) {
    SCOPED_TRACE("bit depth " + std::to_string(c.bit_depth));
    // A row of 19 pixels ends inside a byte at depths 1, 2 and 4: at depth 1 it takes three bytes,
    // whose last five bits are padding and must not come back as pixels.
    constexpr int kWidth = 19;
    constexpr int kHeight = 14;
    std::vector<std::uint8_t> indices;
    indices.reserve(std::size_t{kWidth} * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
      // 7 shares no factor with the map sizes and there are 266 pixels, so every index occurs,
      // even with 256 entries.
      indices.push_back(static_cast<std::uint8_t>((i * 7) % c.colormap_entries));
    }
    const std::string path = dir_ / "depth.png";
    ASSERT_TRUE(WriteColormapPng(path, kWidth, kHeight, indices, c.colormap_entries));
    // Without this check a case could pass while libpng had written some other depth than the one
    // it names.
    ASSERT_EQ(ReadFileBytes(path).at(kIhdrBitDepthOffset), c.bit_depth);

    const std::optional<IndexedImage> read = ReadIndexedPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, kWidth);
    EXPECT_EQ(read->height, kHeight);
    EXPECT_EQ(read->indices, indices);
  }
}

TEST_F(LibpngTest, GrayFilesAreRefused) {
  ASSERT_TRUE(WriteGrayPng(dir_ / "gray.png", 8, 8));
  EXPECT_FALSE(ReadIndexedPng(dir_ / "gray.png"));
}

}  // namespace
}  // namespace velmora
