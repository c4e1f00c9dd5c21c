/*
 * Chooses the kernel that turns rows of palette indices into pixels and prepares the tables it
 * reads. KernelFor asks the builder of a path, which answers null where the build lacks that
 * instruction set, and FindRunnablePaths joins that answer with the processor checks.
 * RowExpander's constructor fills the tables and fixes the kernel, so expanding a row is one
 * indirect call.
 */
#include "gfx/palette_expand.h"

#include <cassert>

#include "gfx/palette_expand_kernels.h"

namespace velmora {
namespace {

template <int kBytes, int kScale>
struct Plain {
  static void Run(const ExpandTables& tables, const std::uint8_t* indices, int count,
                  std::uint8_t* out) {
    expand::ExpandPlain<kBytes, kScale>(tables, indices, count, out);
  }
};

ExpandKernel KernelFor(ExpandPath path, int bytes_per_pixel, int scale) {
  switch (path) {
    case ExpandPath::kSse2:
      return expand::Sse2Kernel(bytes_per_pixel, scale);
    case ExpandPath::kSsse3:
      return expand::Ssse3Kernel(bytes_per_pixel, scale);
    case ExpandPath::kAvx2:
      return expand::Avx2Kernel(bytes_per_pixel, scale);
    case ExpandPath::kNeon:
      return expand::NeonKernel(bytes_per_pixel, scale);
    case ExpandPath::kPlain:
      break;
  }
  return expand::PlainKernel(bytes_per_pixel, scale);
}

std::vector<ExpandPath> FindRunnablePaths() {
  std::vector<ExpandPath> paths{ExpandPath::kPlain};
  // One size and scale can speak for the whole path, since a builder answers null for all of them
  // or for none.
  const auto built = [](ExpandPath path) { return KernelFor(path, 4, 1) != nullptr; };
  if (built(ExpandPath::kSse2)) paths.push_back(ExpandPath::kSse2);
  if (built(ExpandPath::kSsse3) && expand::CpuHasSsse3()) paths.push_back(ExpandPath::kSsse3);
  if (built(ExpandPath::kAvx2) && expand::CpuHasAvx2()) paths.push_back(ExpandPath::kAvx2);
  if (built(ExpandPath::kNeon)) paths.push_back(ExpandPath::kNeon);
  return paths;
}

}  // namespace

namespace expand {

ExpandKernel PlainKernel(int bytes_per_pixel, int scale) {
  return ForPixel<Plain>(bytes_per_pixel, scale);
}

}  // namespace expand

std::span<const ExpandPath> RunnablePaths() {
  static const std::vector<ExpandPath> paths = FindRunnablePaths();
  return paths;
}

ExpandPath FastestPath() {
  // Relies on FindRunnablePaths adding paths in rising order of speed; kPlain is in the list from
  // the start, so back() has something to return.
  return RunnablePaths().back();
}

const char* PathName(ExpandPath path) {
  switch (path) {
    case ExpandPath::kSse2:
      return "sse2";
    case ExpandPath::kSsse3:
      return "ssse3";
    case ExpandPath::kAvx2:
      return "avx2";
    case ExpandPath::kNeon:
      return "neon";
    case ExpandPath::kPlain:
      break;
  }
  return "plain";
}

RowExpander::RowExpander(const std::array<std::uint32_t, 16>& palette, int bytes_per_pixel,
                         int scale, ExpandPath path, bool stream) {
  assert(bytes_per_pixel == 2 || bytes_per_pixel == 4);
  assert(scale >= 1);
  tables_.palette = palette;
  tables_.bytes_per_pixel = bytes_per_pixel;
  tables_.scale = scale;
  tables_.stream = stream;
  for (std::size_t plane = 0; plane < tables_.planes.size(); ++plane) {
    for (std::size_t index = 0; index < 16; ++index) {
      // Plane 0 takes the lowest byte: 0x00AA5500 puts 0x00, 0x55, 0xAA and 0x00 in planes 0 to 3.
      tables_.planes[plane][index] = static_cast<std::uint8_t>(palette[index] >> (8 * plane));
    }
  }
  tables_.spread.resize(static_cast<std::size_t>(scale));
  for (int block = 0; block < scale; ++block) {
    for (int j = 0; j < 16; ++j) {
      // At scale 3, block 0 ends at 15 / 3 = 5 and block 1 starts at 16 / 3 = 5, so index 5
      // carries on across the boundary.
      tables_.spread[static_cast<std::size_t>(block)][static_cast<std::size_t>(j)] =
          static_cast<std::uint8_t>((16 * block + j) / scale);
    }
  }
  kernel_ = KernelFor(path, bytes_per_pixel, scale);
  // A path missing from the build falls back to the plain kernel. The processor is not asked here,
  // so the caller picks from RunnablePaths().
  if (kernel_ == nullptr) kernel_ = expand::PlainKernel(bytes_per_pixel, scale);
}

}  // namespace velmora
