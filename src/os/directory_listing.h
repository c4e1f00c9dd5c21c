#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// What a directory entry is to a program that opens files and searches
// directories: a regular file, a directory, or anything else (FIFO, socket,
// device, dangling link).
enum class ListedKind : std::uint8_t { kFile, kDirectory, kOther };

// One entry as the system lists it.
struct ListedEntry {
  std::string_view name;  // UTF-8, valid until the next Next()
  ListedKind kind = ListedKind::kOther;
  // Marked hidden by the file system beyond its name: on Windows the hidden
  // or system attribute, which a DOS search for ordinary files passed over.
  bool hidden = false;
  // The kind is a link's target's, which can change while the directory
  // itself stays as it was.
  bool through_link = false;
  // Listed, but no path the program can make opens it: on Windows a device
  // name (CON, AUX.TXT), a name ending in a dot or a blank, one with a
  // character a path cannot hold, or one that does not survive UTF-8.
  bool unopenable = false;
};

// A directory's entries one at a time, "." and ".." left out, read the
// cheapest way the system has: the kind and the marks come with each entry,
// so only links cost a look at their target.
class DirectoryReader {
 public:
  explicit DirectoryReader(const std::filesystem::path& directory);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  // The next entry; false at the end, and at once when the directory cannot
  // be read.
  bool Next(ListedEntry& entry);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The kind of what `path` names by the name written, links followed; kOther
// also when nothing is there. On Windows a short name the file system keeps
// beside a long one ("RECORD~1.TXT") does not count as the entry's name: the
// program's short names are its own and may stand for another entry.
ListedKind KindAt(const std::filesystem::path& path);

// How many entries the system lists in `directory` ("." and ".." included),
// read the cheapest way and nothing else done with them: what any listing of
// it costs at least, the floor the listing benchmark stands beside.
std::size_t CountEntries(const std::filesystem::path& directory);

}  // namespace velmora
