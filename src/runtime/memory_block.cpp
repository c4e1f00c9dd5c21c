/*
 * Hands out uninitialised heap blocks that the caller owns and returns through FreeBlock.
 */
#include "runtime/memory_block.h"

#include <new>

#include "runtime/program_exit.h"

namespace velmora {

namespace {
constexpr int kOutOfMemory = 203;
}

std::span<std::uint8_t> AllocBlock(std::size_t size_bytes) {
  // Size 0 still allocates one byte, though the span returned has length 0.
  auto* block = new (std::nothrow) std::uint8_t[size_bytes == 0 ? 1 : size_bytes];
  if (block == nullptr) RunTimeFailure(kOutOfMemory, FailureSite::kAllocBlock);
  return {block, size_bytes};
}

void FreeBlock(std::span<std::uint8_t> block, std::size_t) {
  delete[] block.data();
}

}  // namespace velmora
