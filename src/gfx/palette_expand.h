#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// The ways of turning palette indices into pixels, by instruction set. Every
// one gives the same bytes as kPlain; the others exist for speed.
enum class ExpandPath : std::uint8_t { kPlain, kSse2, kSsse3, kAvx2, kNeon };

// The paths this build and this processor can run, kPlain first and the
// fastest last.
std::span<const ExpandPath> RunnablePaths();
ExpandPath FastestPath();
const char* PathName(ExpandPath path);

// Tables one expansion reads, prepared once per palette and scale.
struct ExpandTables {
  // Byte `p` of each colour's pixel, by index: the 16-entry lookups that a
  // byte shuffle applies to 16 indices at once.
  alignas(16) std::array<std::array<std::uint8_t, 16>, 4> planes{};
  // For each block k of 16 output pixels out of 16 indices, which index each
  // output pixel repeats: (16k + j) / scale.
  std::vector<std::array<std::uint8_t, 16>> spread;
  std::array<std::uint32_t, 16> palette{};
  int bytes_per_pixel = 4;
  int scale = 1;
  // Stores that go around the caches, where the path has them.
  bool stream = false;
};

using ExpandKernel = void (*)(const ExpandTables& tables, const std::uint8_t* indices, int count,
                              std::uint8_t* out);

// One row of palette indices (their low 4 bits) into pixels of 2 or 4
// bytes, little-endian, each pixel repeated `scale` times across. Writes
// exactly count * scale pixels at `out`, which needs no alignment. `stream`
// asks for stores around the caches, for targets larger than the caches:
// the bytes written are the same.
class RowExpander {
 public:
  RowExpander(const std::array<std::uint32_t, 16>& palette, int bytes_per_pixel, int scale,
              ExpandPath path = FastestPath(), bool stream = false);

  void Expand(const std::uint8_t* indices, int count, std::uint8_t* out) const {
    kernel_(tables_, indices, count, out);
  }

 private:
  ExpandTables tables_;
  ExpandKernel kernel_;
};

}  // namespace velmora
