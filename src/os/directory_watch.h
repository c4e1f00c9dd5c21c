#pragma once

#include <filesystem>
#include <memory>

namespace velmora {

// Tells whether a directory read once still lists the same entries with the
// same marks, as far as the system can prove it. Made before the directory
// is read, so that a change during the read counts as a change.
class DirectoryWatch {
 public:
  explicit DirectoryWatch(const std::filesystem::path& directory);
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // True only while nothing was added, removed, renamed or marked in the
  // directory since the watch was made, and the path still names the same
  // directory. False whenever the system cannot tell.
  bool Unchanged() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmora
