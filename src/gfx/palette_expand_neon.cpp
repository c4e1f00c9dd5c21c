/*
 * Expands palette indices into pixels with NEON table lookups on little-endian 64-bit ARM; on
 * other targets the builder answers null, which keeps the path out of the runnable list.
 */
#include "gfx/palette_expand_kernels.h"

#if defined(__aarch64__) && defined(__ARM_NEON) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define VELMORA_EXPAND_NEON 1
#endif

namespace velmora::expand {

#if defined(VELMORA_EXPAND_NEON)
namespace {

// 16 indices a step: each byte plane looked up by one table instruction,
// spread to the scale by another, and the structure stores interleave the
// planes into pixels.
template <int kBytes, int kScale>
struct Neon {
  static void Run(const ExpandTables& tables, const std::uint8_t* indices, int count,
                  std::uint8_t* out) {
    const int scale = kScale > 0 ? kScale : tables.scale;
    const uint8x16_t low_bits = vdupq_n_u8(15);
    uint8x16_t planes[kBytes];
    for (int plane = 0; plane < kBytes; ++plane)
      planes[plane] = vld1q_u8(tables.planes[plane].data());
    int x = 0;
    for (; x + 16 <= count; x += 16) {
      // Without the mask, vqtbl1q_u8 would give 0 for an index byte of 16 or more, where
      // ExpandPlain uses its low 4 bits.
      const uint8x16_t index = vandq_u8(vld1q_u8(indices + x), low_bits);
      uint8x16_t looked[kBytes];
      for (int plane = 0; plane < kBytes; ++plane) looked[plane] = vqtbl1q_u8(planes[plane], index);
      for (int block = 0; block < scale; ++block) {
        const uint8x16_t mask = vld1q_u8(tables.spread[static_cast<std::size_t>(block)].data());
        const auto widen = [&](int plane) {
          // At scale 1 the spread is 0 to 15 in order, so the second lookup would change nothing.
          return kScale == 1 ? looked[plane] : vqtbl1q_u8(looked[plane], mask);
        };
        if constexpr (kBytes == 2) {
          // Plane 0 lands first in memory, which matches ExpandPlain's copy of a native integer on
          // little-endian targets.
          vst2q_u8(out, uint8x16x2_t{{widen(0), widen(1)}});
        } else {
          vst4q_u8(out, uint8x16x4_t{{widen(0), widen(1), widen(2), widen(3)}});
        }
        out += 16 * kBytes;
      }
    }
    // At most 15 indices are left here.
    ExpandPlain<kBytes, kScale>(tables, indices + x, count - x, out);
  }
};

}  // namespace

ExpandKernel NeonKernel(int bytes_per_pixel, int scale) {
  return ForPixel<Neon>(bytes_per_pixel, scale);
}

#else

ExpandKernel NeonKernel(int, int) {
  return nullptr;
}

#endif

}  // namespace velmora::expand
