/*
 * Checks that RowExpander turns palette indices into the right pixels, whichever ExpandPath does
 * the work. The plain path is compared with the palette itself, and then serves as the reference
 * for each path that RunnablePaths reports. Both comparisons get their output through Expanded,
 * which also fails the test if a byte outside the row was written.
 */
#include "gfx/palette_expand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint8_t kGuard = 0x5A;
constexpr int kGuardBytes = 64;

// Every byte of each colour different, so a byte from the wrong plane or
// pixel shows; the high bits of the 16-bit ones too.
std::array<std::uint32_t, 16> DistinctPalette() {
  std::array<std::uint32_t, 16> palette{};
  for (std::uint32_t index = 0; index < 16; ++index) {
    // Index 1 gives 0x02040608 ^ 0x10000000 ^ 0x2000 = 0x12042608. The shift by 13 reaches the top
    // bits of the low half, which is all that 2-byte pixels keep.
    palette[index] = 0x01020304u * (index + 1) ^ (index << 28) ^ (index << 13);
  }
  return palette;
}

// Indices with noise in the high bits, which every path must ignore.
std::vector<std::uint8_t> NoiseIndices(int count, std::uint32_t seed) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
  for (std::uint8_t& index : indices) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a few steps, so the index is taken from bits
    // 16 to 23.
    index = static_cast<std::uint8_t>(seed >> 16);
  }
  return indices;
}

// The output at `offset` bytes into a buffer guarded on both sides.
std::vector<std::uint8_t> Expanded(ExpandPath path, int bytes_per_pixel, int scale,
                                   const std::vector<std::uint8_t>& indices, int offset) {
  const int count = static_cast<int>(indices.size());
  const std::size_t out_bytes = static_cast<std::size_t>(count) * scale * bytes_per_pixel;
  // Seven indices at scale 3 and 4 bytes a pixel give 84 bytes; with offset 1 the buffer has 213,
  // and the output starts at byte 65. For no indices the whole buffer must stay guard bytes.
  std::vector<std::uint8_t> buffer(out_bytes + offset + std::size_t{2} * kGuardBytes, kGuard);
  const RowExpander expander(DistinctPalette(), bytes_per_pixel, scale, path);
  expander.Expand(indices.data(), count, buffer.data() + kGuardBytes + offset);
  for (int i = 0; i < kGuardBytes + offset; ++i) EXPECT_EQ(buffer[i], kGuard) << "before, " << i;
  for (std::size_t i = kGuardBytes + offset + out_bytes; i < buffer.size(); ++i) {
    EXPECT_EQ(buffer[i], kGuard) << "after, " << i;
  }
  return {buffer.begin() + kGuardBytes + offset,
          buffer.begin() + kGuardBytes + offset + static_cast<std::ptrdiff_t>(out_bytes)};
}

TEST(PaletteExpandTest, PlainPixelsAreThePaletteColoursRepeated) {
  const std::array<std::uint32_t, 16> palette = DistinctPalette();
  const std::vector<std::uint8_t> indices = {0x00, 0x1F, 0x07, 0xF3};
  for (const int bytes : {2, 4}) {
    for (const int scale : {1, 3, 5}) {
      const std::vector<std::uint8_t> out = Expanded(ExpandPath::kPlain, bytes, scale, indices, 0);
      for (std::size_t pixel = 0; pixel < out.size() / bytes; ++pixel) {
        std::uint32_t value = 0;
        // Pixels are stored low byte first; a 2-byte pixel is the low half of its palette entry.
        for (int byte = 0; byte < bytes; ++byte) value |= out[pixel * bytes + byte] << (8 * byte);
        const std::uint32_t mask = bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
        // At scale 3, pixels 3 to 5 come from the second index, 0x1F, whose low four bits select
        // entry 15.
        EXPECT_EQ(value, palette[indices[pixel / scale] & 15] & mask)
            << bytes << " bytes, x" << scale << ", pixel " << pixel;
      }
    }
  }
}

// Lengths around each path's step (16 and 32 indices) and a whole row;
// outputs at odd addresses; scales past the specialised ones.
TEST(PaletteExpandTest, EveryPathWritesThePlainPathsBytes) {
  const int counts[] = {0, 1, 7, 15, 16, 17, 31, 32, 33, 63, 65, 640};
  for (const ExpandPath path : RunnablePaths()) {
    for (const int bytes : {2, 4}) {
      for (int scale = 1; scale <= 7; ++scale) {
        for (const int count : counts) {
          const std::vector<std::uint8_t> indices =
              NoiseIndices(count, static_cast<std::uint32_t>(count * 31 + scale));
          // Seven scales in a row take each count through offsets 0, 1 and 2.
          const int offset = (count + scale) % 3;
          EXPECT_EQ(Expanded(path, bytes, scale, indices, offset),
                    Expanded(ExpandPath::kPlain, bytes, scale, indices, offset))
              << PathName(path) << ", " << bytes << " bytes, x" << scale << ", " << count
              << " indices";
        }
      }
    }
  }
}

TEST(PaletteExpandTest, ThePlainPathRunsEverywhereAndTheFastestIsLast) {
  const std::span<const ExpandPath> paths = RunnablePaths();
  // front() and back() of an empty span are undefined, so the test has to stop here.
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), ExpandPath::kPlain);
  EXPECT_EQ(FastestPath(), paths.back());
#if defined(__x86_64__)
  // SSE2 belongs to the x86-64 baseline, as NEON does to AArch64, so the path must be offered on
  // such a machine.
  EXPECT_NE(std::find(paths.begin(), paths.end(), ExpandPath::kSse2), paths.end());
#elif defined(__aarch64__)
  EXPECT_NE(std::find(paths.begin(), paths.end(), ExpandPath::kNeon), paths.end());
#endif
}

}  // namespace
}  // namespace velmora
