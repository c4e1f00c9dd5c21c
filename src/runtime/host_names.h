#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// A directory's host names, back to back in blocks that never move, each
// after its length: a hundred thousand names cost their bytes and 6 more
// each, and adding one never copies the others, so reading a large
// directory has no peak of two copies of it.
class HostNames {
 public:
  void Add(std::string_view name);
  std::size_t Size() const { return starts_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::uint32_t start = starts_[i];
    const char* at = blocks_[start >> kBlockBits].get() + (start & (kBlockBytes - 1));
    const std::size_t length = static_cast<unsigned char>(at[0]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(at[1])) << 8;
    return {at + 2, length};
  }

 private:
  static constexpr unsigned kBlockBits = 16;
  static constexpr std::size_t kBlockBytes = std::size_t{1} << kBlockBits;
  std::vector<std::unique_ptr<char[]>> blocks_;
  // Block number and place in it of each name's length.
  std::vector<std::uint32_t> starts_;
  std::size_t used_ = 0;  // of the last block
};

}  // namespace velmora
