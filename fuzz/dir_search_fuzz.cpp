// The directory search over a real directory holding entries of every kind
// (regular files, directories, FIFOs, links to files, to directories and to
// nothing, hidden names): each file listed once, the names in order, and each
// listed name opens the very file it stands for.
//
// Input: records of a kind byte and a name up to the next LF.

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_support.h"
#include "runtime/dir_search.h"
#include "runtime/embedding.h"
#include "runtime/text_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostEntries = 24;
constexpr std::size_t kLongestName = 40;

enum class Kind { kFile, kDirectory, kFifo, kFileLink, kDirectoryLink, kDanglingLink };

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  static const bool entered = [] {
    fs::current_path(fuzz::RunDir());
    return true;
  }();
  (void)entered;
  std::error_code ignored;
  fs::remove_all("D", ignored);
  fs::remove_all("T", ignored);
  fs::create_directory("D");
  fs::create_directory("T");

  // Every file the search may list holds its own number.
  std::set<std::string> visible_files;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  for (int number = 0; at < input.size() && number < static_cast<int>(kMostEntries); ++number) {
    const auto kind = static_cast<Kind>(static_cast<unsigned char>(input[at++]) % 6);
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    std::string name(input.substr(at, std::min(end - at, kLongestName)));
    at = end + 1;
    std::erase_if(name, [](char c) { return c == '/' || c == '\0'; });
    if (name.empty() || name == "." || name == "..") continue;
    const fs::path path = fs::path("D") / name;
    if (fs::symlink_status(path, ignored).type() != fs::file_type::not_found) continue;
    const std::string content = "#" + std::to_string(number);
    const fs::path target = fs::path("T") / std::to_string(number);
    switch (kind) {
      case Kind::kFile:
        fuzz::WriteBytes(path, content);
        break;
      case Kind::kDirectory:
        fs::create_directory(path, ignored);
        break;
      case Kind::kFifo:
        mkfifo(path.c_str(), 0600);
        break;
      case Kind::kFileLink:
        fuzz::WriteBytes(target, content);
        fs::create_symlink(fs::absolute(target), path, ignored);
        break;
      case Kind::kDirectoryLink:
        fs::create_directory(target, ignored);
        fs::create_directory_symlink(fs::absolute(target), path, ignored);
        break;
      case Kind::kDanglingLink:
        fs::create_symlink(fs::absolute(target), path, ignored);
        break;
    }
    if ((kind == Kind::kFile || kind == Kind::kFileLink) && !name.starts_with('.')) {
      visible_files.insert(content);
    }
  }

  ResetPlatform();
  std::vector<std::string> listed;
  SearchRec record;
  FindFirst("D\\*.*", kArchiveAttribute, record);
  while (DosError() == 0) {
    listed.emplace_back(record.name.View());
    FindNext(record);
  }
  fuzz::Require(DosError() == 18, "the search ends with no more files");
  fuzz::Require(std::is_sorted(listed.begin(), listed.end()), "names in order");
  fuzz::Require(std::adjacent_find(listed.begin(), listed.end()) == listed.end(), "listed once");
  fuzz::Require(listed.size() == visible_files.size(), "every file listed, nothing else");
  std::set<std::string> opened;
  for (const std::string& name : listed) {
    TextFile file;
    fuzz::Require(OpenTextFile(file, Text("D\\" + name)) == 0, "a listed name opens");
    opened.emplace(ReadTextLine(file).View());
    CloseTextFile(file);
  }
  fuzz::Require(opened == visible_files, "each listed name opens the file it stands for");
  return 0;
}
