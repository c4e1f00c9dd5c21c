#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace velmora {

// Entries that are not regular files, which a name must not open in place of
// the regular file beside them.
enum class OddEntry { kFifo, kDanglingLink, kDirectory };

// Makes `path` as `kind`; false when it could not be made.
inline bool MakeOddEntry(const std::filesystem::path& path, OddEntry kind) {
  std::error_code error;
  switch (kind) {
    case OddEntry::kFifo:
      return mkfifo(path.c_str(), 0600) == 0;
    case OddEntry::kDanglingLink:
      std::filesystem::create_symlink("gone", path, error);
      return !error;
    case OddEntry::kDirectory:
      return std::filesystem::create_directory(path, error);
  }
  return false;
}

}  // namespace velmora
