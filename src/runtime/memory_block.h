#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// A screen block from AllocBlock; without memory the program ends with
// run-time failure 203.
std::span<std::uint8_t> AllocBlock(std::size_t size_bytes);
void FreeBlock(std::span<std::uint8_t> block, std::size_t size_bytes);

}  // namespace velmora
