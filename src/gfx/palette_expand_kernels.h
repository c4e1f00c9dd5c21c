#pragma once

// The kernels behind RowExpander, one file per instruction set; only
// palette_expand.cpp and its tests see them.

#include <cstdint>
#include <cstring>

#include "gfx/palette_expand.h"

namespace velmora::expand {

// Scales of their own kernels; others take the kernel for any scale.
inline constexpr int kMaxSpecialisedScale = 4;

// Each returns the kernel for 2- or 4-byte pixels at `scale`, or null when
// the build has no such path.
ExpandKernel PlainKernel(int bytes_per_pixel, int scale);
ExpandKernel Sse2Kernel(int bytes_per_pixel, int scale);
ExpandKernel Ssse3Kernel(int bytes_per_pixel, int scale);
ExpandKernel Avx2Kernel(int bytes_per_pixel, int scale);
ExpandKernel NeonKernel(int bytes_per_pixel, int scale);

// What the processor runs, asked once.
bool CpuHasSsse3();
bool CpuHasAvx2();

// The plain expansion of `count` indices, for the tails of the others.
template <int kBytes, int kScale>
void ExpandPlain(const ExpandTables& tables, const std::uint8_t* indices, int count,
                 std::uint8_t* out) {
  using Pixel = std::conditional_t<kBytes == 2, std::uint16_t, std::uint32_t>;
  const int scale = kScale > 0 ? kScale : tables.scale;
  for (int x = 0; x < count; ++x) {
    const auto pixel = static_cast<Pixel>(tables.palette[indices[x] & 15]);
    for (int copy = 0; copy < scale; ++copy) {
      std::memcpy(out, &pixel, kBytes);
      out += kBytes;
    }
  }
}

// The instance of a kernel template for `scale`: its own for 1 to 4,
// the one for any scale (0) beyond.
template <template <int, int> class Kernel, int kBytes>
ExpandKernel ForScale(int scale) {
  switch (scale) {
    case 1:
      return &Kernel<kBytes, 1>::Run;
    case 2:
      return &Kernel<kBytes, 2>::Run;
    case 3:
      return &Kernel<kBytes, 3>::Run;
    case 4:
      return &Kernel<kBytes, 4>::Run;
    default:
      return &Kernel<kBytes, 0>::Run;
  }
}

template <template <int, int> class Kernel>
ExpandKernel ForPixel(int bytes_per_pixel, int scale) {
  return bytes_per_pixel == 2 ? ForScale<Kernel, 2>(scale) : ForScale<Kernel, 4>(scale);
}

}  // namespace velmora::expand
