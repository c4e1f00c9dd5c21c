/*
 * Expands palette indices into pixels with SSE2, SSSE3 or AVX2 on 64-bit x86; on other targets the
 * builders answer null and the processor checks false. Sse2 fetches colours one at a time and uses
 * vectors to repeat them, while Ssse3 and Avx2 look up whole byte planes by shuffle. Each kernel
 * works in whole steps and hands the remainder down, Avx2 to Ssse3, and Ssse3 and Sse2 to
 * ExpandPlain. The SSSE3 and AVX2 code is enabled by target attributes and not by build flags, so
 * the processor has to be checked before such a kernel is run.
 */
#include "gfx/palette_expand_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmora::expand {

#if defined(__x86_64__)
namespace {

using Block = __m128i;

// The unaligned forms of load and store are used because index rows and output may start at any
// address.
Block LoadBlock(const std::uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const Block*>(bytes));
}

void StoreBlock(std::uint8_t* bytes, Block block) {
  _mm_storeu_si128(reinterpret_cast<Block*>(bytes), block);
}

// 16 pixels from their byte planes (plane p holds byte p of each), stored
// at `out` in order.
template <int kBytes>
void StoreInterleaved(const Block* planes, std::uint8_t* out) {
  // Unpacking alternates the bytes of two planes, so each 16-bit pixel gets plane 0 as its low
  // byte and plane 1 as its high one. The low half gives pixels 0-7 and the high half 8-15.
  if constexpr (kBytes == 2) {
    StoreBlock(out, _mm_unpacklo_epi8(planes[0], planes[1]));
    StoreBlock(out + 16, _mm_unpackhi_epi8(planes[0], planes[1]));
  } else {
    // Four planes take two rounds: bytes are paired into 16-bit halves, planes 0 with 1 and 2 with
    // 3, then the halves are paired into pixels. low01 and low23 cover pixels 0-7, so unpacking
    // them gives pixels 0-3 and then 4-7, and the high pair gives 8-15.
    const Block low01 = _mm_unpacklo_epi8(planes[0], planes[1]);
    const Block high01 = _mm_unpackhi_epi8(planes[0], planes[1]);
    const Block low23 = _mm_unpacklo_epi8(planes[2], planes[3]);
    const Block high23 = _mm_unpackhi_epi8(planes[2], planes[3]);
    StoreBlock(out, _mm_unpacklo_epi16(low01, low23));
    StoreBlock(out + 16, _mm_unpackhi_epi16(low01, low23));
    StoreBlock(out + 32, _mm_unpacklo_epi16(high01, high23));
    StoreBlock(out + 48, _mm_unpackhi_epi16(high01, high23));
  }
}

// SSE2 has no byte shuffle: colours are looked up one by one into a block
// of pixels, and the block is widened with word and dword shuffles. The
// widenings SSE2 lacks (16-bit at 3, any scale past 4) stay plain.
template <int kBytes, int kScale>
void StoreWidened(Block pixels, std::uint8_t* out) {
  if constexpr (kScale == 1) {
    StoreBlock(out, pixels);
  } else if constexpr (kBytes == 4 && kScale == 2) {
    StoreBlock(out, _mm_unpacklo_epi32(pixels, pixels));
    StoreBlock(out + 16, _mm_unpackhi_epi32(pixels, pixels));
  } else if constexpr (kBytes == 4 && kScale == 3) {
    // _MM_SHUFFLE names its sources from the highest output slot down, so (1, 0, 0, 0) stores
    // pixels 0 0 0 1. The three stores together read 0 0 0 1, 1 1 2 2, 2 3 3 3.
    StoreBlock(out, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(1, 0, 0, 0)));
    StoreBlock(out + 16, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(2, 2, 1, 1)));
    StoreBlock(out + 32, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(3, 3, 3, 2)));
  } else if constexpr (kBytes == 4 && kScale == 4) {
    StoreBlock(out, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(0, 0, 0, 0)));
    StoreBlock(out + 16, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(1, 1, 1, 1)));
    StoreBlock(out + 32, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(2, 2, 2, 2)));
    StoreBlock(out + 48, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(3, 3, 3, 3)));
  } else if constexpr (kBytes == 2 && kScale == 2) {
    StoreBlock(out, _mm_unpacklo_epi16(pixels, pixels));
    StoreBlock(out + 16, _mm_unpackhi_epi16(pixels, pixels));
  } else {
    // Stops the build if kWidens in Sse2::Run lets through a size and scale that has no branch
    // here.
    static_assert(kBytes == 2 && kScale == 4);
    // Doubles twice. Words a b c d and so on first become a a b b c c d d in low, and pairing
    // equal dwords then gives a a a a b b b b.
    const Block low = _mm_unpacklo_epi16(pixels, pixels);
    const Block high = _mm_unpackhi_epi16(pixels, pixels);
    StoreBlock(out, _mm_unpacklo_epi32(low, low));
    StoreBlock(out + 16, _mm_unpackhi_epi32(low, low));
    StoreBlock(out + 32, _mm_unpacklo_epi32(high, high));
    StoreBlock(out + 48, _mm_unpackhi_epi32(high, high));
  }
}

template <int kBytes, int kScale>
struct Sse2 {
  static void Run(const ExpandTables& tables, const std::uint8_t* indices, int count,
                  std::uint8_t* out) {
    // Has to agree with the branches of StoreWidened. The instance for any scale, kScale 0, and
    // 16-bit pixels at 3 go to ExpandPlain for the whole row.
    constexpr bool kWidens = kScale >= 1 && !(kBytes == 2 && kScale == 3);
    if constexpr (!kWidens) {
      ExpandPlain<kBytes, kScale>(tables, indices, count, out);
    } else {
      constexpr int kPerBlock = 16 / kBytes;
      const auto& colour = tables.palette;
      int x = 0;
      // A block is 4 pixels of 4 bytes or 8 of 2. The loop runs only while a whole block of
      // indices is left, so it neither reads past `count` nor writes past the row's pixels.
      for (; x + kPerBlock <= count; x += kPerBlock) {
        const std::uint8_t* in = indices + x;
        Block pixels;
        if constexpr (kBytes == 4) {
          pixels = _mm_setr_epi32(
              static_cast<int>(colour[in[0] & 15]), static_cast<int>(colour[in[1] & 15]),
              static_cast<int>(colour[in[2] & 15]), static_cast<int>(colour[in[3] & 15]));
        } else {
          // The cast keeps the low 16 bits of the colour, the same bits ExpandPlain keeps for a
          // 2-byte pixel.
          const auto word = [&](int i) { return static_cast<short>(colour[in[i] & 15]); };
          pixels = _mm_setr_epi16(word(0), word(1), word(2), word(3), word(4), word(5), word(6),
                                  word(7));
        }
        StoreWidened<kBytes, kScale>(pixels, out);
        // One block of 16 bytes widens to kScale blocks, whatever the pixel size.
        out += std::ptrdiff_t{16} * kScale;
      }
      ExpandPlain<kBytes, kScale>(tables, indices + x, count - x, out);
    }
  }
};

// 16 indices a step: each byte plane looked up by one byte shuffle, spread
// to the scale by another, then interleaved into pixels.
template <int kBytes, int kScale>
struct Ssse3 {
  __attribute__((target("ssse3"))) static void Run(const ExpandTables& tables,
                                                   const std::uint8_t* indices, int count,
                                                   std::uint8_t* out) {
    const int scale = kScale > 0 ? kScale : tables.scale;
    const Block low_bits = _mm_set1_epi8(15);
    Block planes[kBytes];
    for (int plane = 0; plane < kBytes; ++plane)
      planes[plane] = LoadBlock(tables.planes[plane].data());
    // With a fixed scale the masks are loaded once, ahead of the loop, and the array has room for
    // the largest such scale. A run-time scale can be larger than the array, so kScale 0 leaves it
    // unused and loads each mask as it is needed.
    Block spread[kMaxSpecialisedScale];
    if constexpr (kScale > 0) {
      for (int block = 0; block < kScale; ++block)
        spread[block] = LoadBlock(tables.spread[block].data());
    }
    int x = 0;
    for (; x + 16 <= count; x += 16) {
      // _mm_shuffle_epi8 writes 0 for an index byte with its top bit set, so 0x83 would come out
      // as 0 and not as entry 3. Masking first gives the same result as `& 15` in ExpandPlain.
      const Block index = _mm_and_si128(LoadBlock(indices + x), low_bits);
      Block looked[kBytes];
      for (int plane = 0; plane < kBytes; ++plane) {
        looked[plane] = _mm_shuffle_epi8(planes[plane], index);
      }
      for (int block = 0; block < scale; ++block) {
        Block widened[kBytes];
        if constexpr (kScale == 1) {
          for (int plane = 0; plane < kBytes; ++plane) widened[plane] = looked[plane];
        } else {
          // At scale 2, mask 0 is 0 0 1 1 up to 7 7 and mask 1 is 8 8 up to 15 15, so two blocks
          // cover the 16 looked up bytes.
          const Block mask = kScale > 0
                                 ? spread[block]
                                 : LoadBlock(tables.spread[static_cast<std::size_t>(block)].data());
          for (int plane = 0; plane < kBytes; ++plane) {
            widened[plane] = _mm_shuffle_epi8(looked[plane], mask);
          }
        }
        StoreInterleaved<kBytes>(widened, out);
        out += std::ptrdiff_t{16} * kBytes;
      }
    }
    ExpandPlain<kBytes, kScale>(tables, indices + x, count - x, out);
  }
};

using Lanes = __m256i;

// Puts the same 16 bytes in both lanes, because _mm256_shuffle_epi8 can pick bytes only from its
// own lane.
__attribute__((target("avx2"))) Lanes Broadcast(const std::uint8_t* bytes) {
  return _mm256_broadcastsi128_si256(LoadBlock(bytes));
}

// Streamed stores go around the caches, for windows larger than they are:
// no line is read to be overwritten, and the server's copy keeps its lines.
// They need 32-byte alignment.
template <bool kStream>
__attribute__((target("avx2"))) void StoreLanes(std::uint8_t* bytes, Lanes lanes) {
  if constexpr (kStream) {
    _mm256_stream_si256(reinterpret_cast<Lanes*>(bytes), lanes);
  } else {
    _mm256_storeu_si256(reinterpret_cast<Lanes*>(bytes), lanes);
  }
}

// The two lanes' 16 pixels each: lane 0's at `first`, lane 1's at `second`.
template <int kBytes, bool kStream>
__attribute__((target("avx2"))) void StorePixelLanes(const Lanes* planes, std::uint8_t* first,
                                                     std::uint8_t* second) {
  if constexpr (kBytes == 2) {
    // The unpacks also stay within a lane, so low holds pixels 0-7 of both lanes and high holds
    // 8-15 of both. Selector 0x20 joins the two lower lanes, which are lane 0's 16 pixels in
    // order, and 0x31 joins the two upper ones for lane 1.
    const Lanes low = _mm256_unpacklo_epi8(planes[0], planes[1]);
    const Lanes high = _mm256_unpackhi_epi8(planes[0], planes[1]);
    StoreLanes<kStream>(first, _mm256_permute2x128_si256(low, high, 0x20));
    StoreLanes<kStream>(second, _mm256_permute2x128_si256(low, high, 0x31));
  } else {
    const Lanes low01 = _mm256_unpacklo_epi8(planes[0], planes[1]);
    const Lanes high01 = _mm256_unpackhi_epi8(planes[0], planes[1]);
    const Lanes low23 = _mm256_unpacklo_epi8(planes[2], planes[3]);
    const Lanes high23 = _mm256_unpackhi_epi8(planes[2], planes[3]);
    // The number in each name is the first pixel held in either lane: pixels4 has pixels 4-7 of
    // lane 0 below and pixels 4-7 of lane 1 above.
    const Lanes pixels0 = _mm256_unpacklo_epi16(low01, low23);
    const Lanes pixels4 = _mm256_unpackhi_epi16(low01, low23);
    const Lanes pixels8 = _mm256_unpacklo_epi16(high01, high23);
    const Lanes pixels12 = _mm256_unpackhi_epi16(high01, high23);
    StoreLanes<kStream>(first, _mm256_permute2x128_si256(pixels0, pixels4, 0x20));
    StoreLanes<kStream>(first + 32, _mm256_permute2x128_si256(pixels8, pixels12, 0x20));
    StoreLanes<kStream>(second, _mm256_permute2x128_si256(pixels0, pixels4, 0x31));
    StoreLanes<kStream>(second + 32, _mm256_permute2x128_si256(pixels8, pixels12, 0x31));
  }
}

// The SSSE3 kernel over 32 indices a step: the shuffles work within each
// 16-byte lane, so lane 0 takes indices 0-15 and lane 1 indices 16-31.
template <int kBytes, int kScale>
struct Avx2 {
  __attribute__((target("avx2"))) static void Run(const ExpandTables& tables,
                                                  const std::uint8_t* indices, int count,
                                                  std::uint8_t* out) {
    // Each step writes a whole number of 64 bytes, so an aligned start
    // stays aligned.
    if (tables.stream && (reinterpret_cast<std::uintptr_t>(out) & 31) == 0) {
      // Other starts take the ordinary stores, since _mm256_stream_si256 faults on an address that
      // is not a multiple of 32.
      Steps<true>(tables, indices, count, out);
      // Streamed stores are weakly ordered. The fence puts them ahead of later stores, such as one
      // that tells another thread the pixels are ready.
      _mm_sfence();
    } else {
      Steps<false>(tables, indices, count, out);
    }
  }

  // The kind of store is a template argument so that it is settled once a call and not tested at
  // every store.
  template <bool kStream>
  __attribute__((target("avx2"))) static void Steps(const ExpandTables& tables,
                                                    const std::uint8_t* indices, int count,
                                                    std::uint8_t* out) {
    const int scale = kScale > 0 ? kScale : tables.scale;
    const Lanes low_bits = _mm256_set1_epi8(15);
    Lanes planes[kBytes];
    for (int plane = 0; plane < kBytes; ++plane)
      planes[plane] = Broadcast(tables.planes[plane].data());
    Lanes spread[kMaxSpecialisedScale];
    if constexpr (kScale > 0) {
      for (int block = 0; block < kScale; ++block)
        spread[block] = Broadcast(tables.spread[block].data());
    }
    // Output bytes of 16 indices.
    const int half_bytes = 16 * kBytes * scale;
    int x = 0;
    for (; x + 32 <= count; x += 32) {
      const Lanes index = _mm256_and_si256(
          _mm256_loadu_si256(reinterpret_cast<const Lanes*>(indices + x)), low_bits);
      Lanes looked[kBytes];
      for (int plane = 0; plane < kBytes; ++plane) {
        looked[plane] = _mm256_shuffle_epi8(planes[plane], index);
      }
      for (int block = 0; block < scale; ++block) {
        Lanes widened[kBytes];
        if constexpr (kScale == 1) {
          for (int plane = 0; plane < kBytes; ++plane) widened[plane] = looked[plane];
        } else {
          const Lanes mask = kScale > 0
                                 ? spread[block]
                                 : Broadcast(tables.spread[static_cast<std::size_t>(block)].data());
          for (int plane = 0; plane < kBytes; ++plane) {
            widened[plane] = _mm256_shuffle_epi8(looked[plane], mask);
          }
        }
        // The two lanes fill separate halves of the step's output: indices 0-15 the first
        // half_bytes, indices 16-31 the next. With 4-byte pixels at scale 2, half_bytes is 128, so
        // block 1 goes to out + 64 and out + 192, and the step moves on by 256. These offsets are
        // multiples of 32 at both pixel sizes, which keeps streamed stores aligned.
        std::uint8_t* first = out + std::ptrdiff_t{16} * kBytes * block;
        StorePixelLanes<kBytes, kStream>(widened, first, first + half_bytes);
      }
      out += std::ptrdiff_t{2} * half_bytes;
    }
    // Up to 31 indices are left: Ssse3 takes 16 of them if it can, and its own tail the rest.
    // These go through ordinary stores, even for a streamed row.
    Ssse3<kBytes, kScale>::Run(tables, indices + x, count - x, out);
  }
};

}  // namespace

// Gives a kernel for every scale in this build; the cases SSE2 does not widen are settled inside
// Sse2::Run.
ExpandKernel Sse2Kernel(int bytes_per_pixel, int scale) {
  return ForPixel<Sse2>(bytes_per_pixel, scale);
}

// Only takes the address of Run, so it can be called on a processor without SSSE3; running the
// result is what needs CpuHasSsse3().
ExpandKernel Ssse3Kernel(int bytes_per_pixel, int scale) {
  return ForPixel<Ssse3>(bytes_per_pixel, scale);
}

ExpandKernel Avx2Kernel(int bytes_per_pixel, int scale) {
  return ForPixel<Avx2>(bytes_per_pixel, scale);
}

bool CpuHasSsse3() {
  return __builtin_cpu_supports("ssse3") != 0;
}

bool CpuHasAvx2() {
  return __builtin_cpu_supports("avx2") != 0;
}

#else

ExpandKernel Sse2Kernel(int, int) {
  return nullptr;
}

ExpandKernel Ssse3Kernel(int, int) {
  return nullptr;
}

ExpandKernel Avx2Kernel(int, int) {
  return nullptr;
}

bool CpuHasSsse3() {
  return false;
}

bool CpuHasAvx2() {
  return false;
}

#endif

}  // namespace velmora::expand
