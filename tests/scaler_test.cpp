/*
 * Checks the enlarging of a frame of palette indices to a window by a whole factor, centred inside
 * a border, at 2 and 4 bytes a pixel. Each pixel test has the scaler draw into a Window, a buffer
 * filled beforehand with a known pattern, and then reads the buffer back pixel by pixel. The
 * wanted pixels come from ExpectedPixel, a plain definition worked out one pixel at a time, and
 * for one small picture from values traced by hand. The table tests run for each window with each
 * expansion path, so all paths are held to the same pixels, whether they draw a whole frame or one
 * box of it.
 */
#include "gfx/scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace velmora {
namespace {

// The whole buffer starts out filled with this byte, not just the padding, so a pixel that was
// never written reads as 0xA5A5 or 0xA5A5A5A5.
constexpr std::uint8_t kPadding = 0xA5;
// Room for three 32-bit or six 16-bit pixels. It also keeps the pitch longer than a row's own
// pixels, so code that steps by width instead of pitch goes wrong from the second row on.
constexpr int kPaddingBytes = 12;

// A window's memory with padding bytes after each row that nothing may write.
struct Window {
  // The target points into this object's own vector. A copied Window would have a target that
  // still points at the buffer of the first one, so pass windows by reference.
  Window(int width, int height, int bytes_per_pixel)
      : bytes(static_cast<std::size_t>(height) * (width * bytes_per_pixel + kPaddingBytes),
              kPadding),
        target{bytes.data(), width * bytes_per_pixel + kPaddingBytes, bytes_per_pixel, width,
               height} {}

  // Reads a pixel back at the target's depth, with 16-bit values widened so that both depths
  // compare with the same expected numbers. The memcpy avoids reading through a cast pointer.
  // There is no range check: x and y must lie inside the buffer.
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* pixel = bytes.data() + static_cast<std::ptrdiff_t>(y) * target.pitch_bytes +
                                static_cast<std::ptrdiff_t>(x) * target.bytes_per_pixel;
    if (target.bytes_per_pixel == 2) {
      std::uint16_t value = 0;
      std::memcpy(&value, pixel, 2);
      return value;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, pixel, 4);
    return value;
  }
  // Looks at the bytes from the end of each row's pixels up to the pitch. It goes by the target's
  // width and height, so these must describe the real buffer when it is called.
  bool PaddingIntact() const {
    for (int y = 0; y < target.height; ++y) {
      const std::uint8_t* row = bytes.data() + static_cast<std::ptrdiff_t>(y) * target.pitch_bytes;
      for (int i = target.width * target.bytes_per_pixel; i < target.pitch_bytes; ++i) {
        if (row[i] != kPadding) return false;
      }
    }
    return true;
  }

  // Must stay declared before target: members are initialised in this order, and target takes its
  // pointer from the filled vector.
  std::vector<std::uint8_t> bytes;
  PixelTarget target;
};

// Distinct values that fit 16 bits and differ from the padding pattern.
TargetColors TestColors() {
  TargetColors colors;
  // Gives 0x1100 to 0x110F, so a wrong colour in a failure message shows its palette index in the
  // last digit.
  for (std::uint32_t index = 0; index < 16; ++index) colors.palette[index] = 0x1100 + index;
  colors.border = 0x0777;
  return colors;
}

// Every pixel different from its neighbours in a way a shifted row or
// column, a missed copy or a wrong colour shows.
std::vector<std::uint8_t> NoiseFrame(std::uint32_t seed) {
  std::vector<std::uint8_t> indices(std::size_t{kScreenWidth} * kScreenHeight);
  for (std::uint8_t& index : indices) {
    // A linear congruential step; the unsigned arithmetic wraps by definition, so a seed gives the
    // same frame on every machine. The index is taken from bits 16 to 19 because the lowest bits
    // of such a generator repeat after very few steps.
    seed = seed * 1103515245u + 12345u;
    index = static_cast<std::uint8_t>((seed >> 16) & 15);
  }
  return indices;
}

struct Expected {
  int scale, left, top;
};

// The window pixel (x, y) by the definition: the frame pixel under it, or the
// border outside the frame.
std::uint32_t ExpectedPixel(const std::vector<std::uint8_t>& indices, std::uint8_t background,
                            const Expected& layout, int x, int y) {
  const TargetColors colors = TestColors();
  const int frame_x = x - layout.left;
  const int frame_y = y - layout.top;
  // The negative side has to be tested before the division below. Division rounds towards zero, so
  // with scale 2 a frame_x of -1 would become column 0 and the border would pass for the first
  // frame pixel.
  if (frame_x < 0 || frame_y < 0 || frame_x >= kScreenWidth * layout.scale ||
      frame_y >= kScreenHeight * layout.scale) {
    return colors.border;
  }
  const std::uint8_t index =
      indices[static_cast<std::size_t>(frame_y / layout.scale) * kScreenWidth +
              frame_x / layout.scale];
  // Index 0 is not a colour of its own but stands for the frame's background, which is itself
  // looked up in the palette.
  return colors.palette[index == 0 ? background : index];
}

struct WindowCase {
  const char* name;
  int width, height, bytes_per_pixel;
  Expected layout;
};

// The scale is the smaller of width / 640 and height / 480, rounded down but at least 1, and the
// spare pixels are halved, rounded down. For 1283 by 1023 that is scale 2, left 3 / 2 = 1 and top
// 63 / 2 = 31. A window smaller than the frame keeps its offset at 0 on that side, and the frame
// is cut off at the right or the bottom.
const WindowCase kWindowCases[] = {
    {"exact_scale1_32bit", 640, 480, 4, {1, 0, 0}},
    {"exact_scale1_16bit", 640, 480, 2, {1, 0, 0}},
    {"exact_scale2_32bit", 1280, 960, 4, {2, 0, 0}},
    {"exact_scale3_16bit", 1920, 1440, 2, {3, 0, 0}},
    {"scale2_odd_borders_32bit", 1283, 1023, 4, {2, 1, 31}},
    {"scale2_one_spare_column_16bit", 1281, 961, 2, {2, 0, 0}},
    {"scale3_wide_32bit", 2001, 1500, 4, {3, 40, 30}},
    {"scale1_odd_16bit", 641, 481, 2, {1, 0, 0}},
    {"scale4_4k_32bit", 3840, 2160, 4, {4, 640, 120}},
    {"scale4_odd_borders_16bit", 2563, 1925, 2, {4, 1, 2}},
    {"exact_scale5_32bit", 3200, 2400, 4, {5, 0, 0}},
    {"scale5_wide_16bit", 3840, 2400, 2, {5, 320, 0}},
    {"smaller_than_frame_32bit", 601, 397, 4, {1, 0, 0}},
    {"wider_but_short_16bit", 700, 300, 2, {1, 30, 0}},
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure;
// otherwise it would dump the bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.name;
}

// Each window through each expansion path this machine runs.
class ScalerTest : public testing::TestWithParam<std::tuple<WindowCase, ExpandPath>> {};

// The layout does not depend on the expansion path, so this repeats the same check for each path.
TEST_P(ScalerTest, LaysTheFrameOutByTheLargestWholeFactor) {
  const WindowCase& c = std::get<0>(GetParam());
  const FrameLayout layout = LayoutInWindow(c.width, c.height);
  EXPECT_EQ(layout.scale, c.layout.scale);
  EXPECT_EQ(layout.left, c.layout.left);
  EXPECT_EQ(layout.top, c.layout.top);
}

TEST_P(ScalerTest, EveryWindowPixelIsItsFramePixelOrTheBorder) {
  const auto& [c, path] = GetParam();
  const std::vector<std::uint8_t> indices = NoiseFrame(7);
  const std::uint8_t background = 9;
  Window window(c.width, c.height, c.bytes_per_pixel);
  const Box written = ScaleFrame({indices, background}, TestColors(), window.target, path);
  // The reported box is the whole window, as the borders are painted too.
  EXPECT_EQ(written, Box::OfSize(0, 0, c.width, c.height));
  // Mismatches are counted and checked once after the loops. The largest window has over eight
  // million pixels, and an expectation for each could bury the first wrong place in output.
  int wrong = 0;
  std::string first;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (window.At(x, y) == ExpectedPixel(indices, background, c.layout, x, y)) continue;
      if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first;
  EXPECT_TRUE(window.PaddingIntact());
}

// A box written onto an untouched window: inside the rectangle it reports,
// the frame's pixels; outside it, nothing written.
TEST_P(ScalerTest, ABoxWritesItsOwnPixelsAndReportsWhere) {
  const auto& [c, path] = GetParam();
  const std::vector<std::uint8_t> indices = NoiseFrame(11);
  const Box boxes[] = {
      {530, 8, 639, 28},   // the clock, to the right edge
      {3, 5, 4, 5},        // two pixels across a pair boundary
      {0, 470, 100, 479},  // the bottom rows
      {101, 37, 133, 40},  // odd edges, neither end on a step of 16 or 32
  };
  for (const Box& box : boxes) {
    Window window(c.width, c.height, c.bytes_per_pixel);
    const Box rect = ScaleFrameBox({indices, 0}, box, TestColors(), window.target, path);
    // The box enlarged and clipped to the window.
    const int s = c.layout.scale;
    // Box corners are inclusive, so the far edge is the start of the pixel after x2, and 1 is
    // taken off again below. In the 1283 by 1023 window {3, 5, 4, 5} becomes x from 1 + 6 = 7 up
    // to 11 and y from 41 up to 43, which is Box{7, 41, 10, 42}.
    const int x1 = c.layout.left + box.x1 * s;
    const int y1 = c.layout.top + box.y1 * s;
    const int x2 = std::min(c.layout.left + (box.x2 + 1) * s, c.width);
    const int y2 = std::min(c.layout.top + (box.y2 + 1) * s, c.height);
    // Clipping can leave nothing: in the window of height 397 the bottom rows start at y 470, so
    // the scaler must report an empty box.
    const Box expected = x2 > x1 && y2 > y1 ? Box{x1, y1, x2 - 1, y2 - 1} : Box{};
    EXPECT_EQ(rect, expected) << box.x1 << "," << box.y1;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inside = x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
        // The fill byte repeated over one pixel; as the bytes are equal, byte order does not
        // matter.
        const std::uint32_t untouched = c.bytes_per_pixel == 2 ? 0xA5A5u : 0xA5A5A5A5u;
        const std::uint32_t want = inside ? ExpectedPixel(indices, 0, c.layout, x, y) : untouched;
        wrong += window.At(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "box " << box.x1 << "," << box.y1 << " " << box.x2 << "," << box.y2;
    EXPECT_TRUE(window.PaddingIntact());
  }
}

// A target holding only the box's pixels gets the whole window's pixels of
// the box, and nothing beyond its rows.
TEST_P(ScalerTest, ABoxOnlyTargetHoldsTheWindowsPixelsOfTheBox) {
  const auto& [c, path] = GetParam();
  const std::vector<std::uint8_t> indices = NoiseFrame(13);
  Window whole(c.width, c.height, c.bytes_per_pixel);
  ScaleFrame({indices, 3}, TestColors(), whole.target, path);
  const Box box{530, 8, 639, 28};
  const Box rect = WindowBox(box, c.width, c.height);
  // The chosen box starts at column 530 and row 8, so part of it shows even in the 601 by 397 and
  // 700 by 300 windows. An empty rectangle would leave nothing to compare.
  ASSERT_FALSE(rect.Empty());
  Window only(rect.Width(), rect.Height(), c.bytes_per_pixel);
  // The target now claims the size of the whole window, while the memory and pitch stay those of
  // the small buffer. The origin says which window pixel the buffer's first pixel is.
  only.target.width = c.width;
  only.target.height = c.height;
  only.target.origin_x = rect.x1;
  only.target.origin_y = rect.y1;
  EXPECT_EQ(ScaleFrameBox({indices, 3}, box, TestColors(), only.target, path), rect);
  // Back to the buffer's real size before PaddingIntact, which would otherwise walk as many rows
  // as the whole window has and run past the end of the small buffer.
  only.target.width = rect.Width();
  only.target.height = rect.Height();
  int wrong = 0;
  for (int y = 0; y < rect.Height(); ++y) {
    for (int x = 0; x < rect.Width(); ++x) {
      wrong += only.At(x, y) != whole.At(rect.x1 + x, rect.y1 + y);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(only.PaddingIntact());
}

// The begin and end come from two calls, so RunnablePaths has to give access to one and the same
// sequence each time. The names must be unique and hold only letters, digits and underscores,
// which also binds PathName.
INSTANTIATE_TEST_SUITE_P(Windows, ScalerTest,
                         testing::Combine(testing::ValuesIn(kWindowCases),
                                          testing::ValuesIn(RunnablePaths().begin(),
                                                            RunnablePaths().end())),
                         [](const testing::TestParamInfo<ScalerTest::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  PathName(std::get<1>(info.param));
                         });

// A few pixels by hand, so the definition above is not the only witness.
TEST(ScalerPixelsTest, ScaleTwoRepeatsEachPixelOverTwoRowsAndColumns) {
  // Pixels left at 0 show the background, index 1 here, hence 0x1101. Frame pixel (0, 0) covers
  // window columns 1 and 2 and rows 31 and 32; the last one ends at column 1 + 1279 = 1280 and row
  // 31 + 959 = 990.
  std::vector<std::uint8_t> indices(std::size_t{kScreenWidth} * kScreenHeight, 0);
  indices[0] = 4;
  indices[1] = 14;
  indices[kScreenWidth] = 2;
  Window window(1283, 1023, 4);  // frame at (1, 31)
  ScaleFrame({indices, 1}, TestColors(), window.target);
  EXPECT_EQ(window.At(0, 31), 0x0777u) << "left border";
  EXPECT_EQ(window.At(1, 30), 0x0777u) << "top border";
  EXPECT_EQ(window.At(1, 31), 0x1104u);
  EXPECT_EQ(window.At(2, 32), 0x1104u);
  EXPECT_EQ(window.At(3, 31), 0x110Eu);
  EXPECT_EQ(window.At(4, 32), 0x110Eu);
  EXPECT_EQ(window.At(5, 31), 0x1101u) << "index 0 in the background colour";
  EXPECT_EQ(window.At(1, 33), 0x1102u);
  EXPECT_EQ(window.At(2, 34), 0x1102u);
  EXPECT_EQ(window.At(1281, 500), 0x0777u) << "right border";
  EXPECT_EQ(window.At(1280, 990), 0x1101u) << "last frame pixel";
  EXPECT_EQ(window.At(1280, 991), 0x0777u) << "bottom border";
}

}  // namespace
}  // namespace velmora
