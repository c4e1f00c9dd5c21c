#include "runtime/host_names.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace velmora {

void HostNames::Add(std::string_view name) {
  // No system's entry name comes near a block (NAME_MAX is 255 bytes, a
  // Windows name at most 765 in UTF-8).
  if (name.size() > kBlockBytes / 4) throw std::length_error("host name too long");
  const std::size_t bytes = 2 + name.size();
  if (blocks_.empty() || kBlockBytes - used_ < bytes) {
    if (blocks_.size() == std::size_t{1} << (32 - kBlockBits)) {
      throw std::length_error("too many host names");
    }
    // Left uninitialised: every byte used is written first.
    std::unique_ptr<char[]> block(new char[kBlockBytes]);
    blocks_.push_back(std::move(block));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  at[0] = static_cast<char>(name.size() & 0xFF);
  at[1] = static_cast<char>(name.size() >> 8);
  if (!name.empty()) std::memcpy(at + 2, name.data(), name.size());
  starts_.push_back(static_cast<std::uint32_t>((blocks_.size() - 1) << kBlockBits | used_));
  used_ += bytes;
}

}  // namespace velmora
