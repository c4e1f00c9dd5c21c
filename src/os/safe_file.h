#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace velmora {

struct WriteOptions {
  unsigned mode = 0644;  // permission bits of the new file (POSIX); 0600 for private files
  bool replace = true;   // false: the target is created exclusively and never replaced
};

// Writes `bytes` to `target` through a unique temporary file in the target's folder,
// created exclusively without following links, flushed, then moved over the target in one
// step; removed on every failure, and when SIGINT, SIGTERM, SIGHUP or SIGQUIT (Ctrl+C or a
// closed console on Windows) arrive meanwhile, before the process's own handling of them.
// What stands at the target and is not a regular file is refused, and so is a read-only
// file. Returns "" on success, else the reason in plain words (for one stderr line).
std::string WriteFileSafely(const std::filesystem::path& target,
                            std::span<const std::uint8_t> bytes, const WriteOptions& options = {});

}  // namespace velmora
