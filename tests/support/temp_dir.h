#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// A fresh directory of its own, removed with everything in it at the end
// (the directory search's kept listing dropped first).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A file's bytes, empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Writes `bytes` as the whole file, making its folders first.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The names of the entries of `folder`, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder);

}  // namespace velmora
