#include "runtime/dir_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "os/hidden_attribute.h"
#include "runtime/embedding.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kNoMoreFiles = 18;
constexpr int kPathNotFound = 3;

// Names shown at once by the listing fit in the first block put in order;
// most searches never order the rest.
constexpr std::size_t kFirstOrderedNames = 64;

// A directory's modification time proves it unchanged only once it is older
// than the time stamps' granularity (2 s on some file systems) plus the lag of
// the clock that stamps them: a change within that window could leave the
// same time.
constexpr std::chrono::seconds kQuietTime{3};

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// Host names are bytes; the path type converts them where the host's native
// names are not.
std::string NameBytes(const fs::path& name) {
  const std::u8string bytes = name.u8string();
  return {bytes.begin(), bytes.end()};
}

// An entry's name appended to `names` as bytes: where the host's names
// are bytes already, straight from the path, with no path or string made
// for it (a directory of a hundred thousand names makes as many).
// A template, so that only the branch of the host's kind of name compiles.
template <typename Path>
void AppendName(const Path& entry, std::string& names) {
  if constexpr (std::is_same_v<typename Path::value_type, char>) {
    const auto& native = entry.native();
    const std::size_t slash = native.rfind('/');
    names.append(native, slash == std::string::npos ? 0 : slash + 1);
  } else {
    names += NameBytes(entry.filename());
  }
}

fs::path PathOfBytes(std::string_view bytes) {
  return fs::path(std::u8string(bytes.begin(), bytes.end()));
}

// A name the listing never shows, as a DOS disk would have hidden it.
bool IsHidden(std::string_view name) {
  return name.starts_with('.');
}

// Regular files and directories, through links; everything else is nothing a
// DOS program could have seen there. The directory entry knows its type from
// the directory itself, so only links cost a look at their target.
std::optional<EntryKind> VisibleKind(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.is_regular_file(error)) return EntryKind::kFile;
  if (entry.is_directory(error)) return EntryKind::kDirectory;
  return std::nullopt;
}

std::optional<EntryKind> KindAt(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) return EntryKind::kFile;
  if (fs::is_directory(status)) return EntryKind::kDirectory;
  return std::nullopt;
}

// A directory's visible entries, their names back to back in one block.
class VisibleEntries {
 public:
  explicit VisibleEntries(const fs::path& directory) {
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::size_t start = names_.size();
      AppendName(entry->path(), names_);
      if (IsHidden(std::string_view(names_).substr(start)) || HasHiddenAttribute(entry->path())) {
        names_.resize(start);
        continue;
      }
      std::error_code link_error;
      if (entry->is_symlink(link_error)) has_links_ = true;
      const std::optional<EntryKind> kind = VisibleKind(*entry);
      if (!kind) {
        names_.resize(start);
        continue;
      }
      ends_.push_back(static_cast<std::uint32_t>(names_.size()));
      kinds_.push_back(*kind);
    }
  }

  std::size_t Size() const { return kinds_.size(); }
  // A link's target can change while the directory itself stays as it was.
  bool HasLinks() const { return has_links_; }
  EntryKind Kind(std::size_t i) const { return kinds_[i]; }
  std::string_view Name(std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(names_).substr(start, ends_[i] - start);
  }
  // Files and directories share one short-name space, as on a DOS disk, so a
  // name resolves the same way for both uses.
  std::vector<ShortName> MakeShortNames() const {
    std::vector<std::string_view> names(Size());
    for (std::size_t i = 0; i < Size(); ++i) names[i] = Name(i);
    return velmora::MakeShortNames(names);
  }

 private:
  std::string names_;
  std::vector<std::uint32_t> ends_;
  std::vector<EntryKind> kinds_;
  bool has_links_ = false;
};

// A name missing as written (or of another kind) looked up as DOS would:
// ignoring case, the wanted kind first and then the first name in byte order;
// else as a short name.
std::optional<fs::path> MatchInDirectory(const fs::path& directory, std::string_view name,
                                         EntryKind wanted) {
  const VisibleEntries entries(directory);
  std::optional<std::size_t> match;
  const auto rank = [&](std::size_t i) {
    return std::pair(entries.Kind(i) != wanted, entries.Name(i));
  };
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    if (EqualIgnoringCase(entries.Name(i), name) && (!match || rank(i) < rank(*match))) match = i;
  }
  if (!match) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return UpperAscii(c); });
    const std::vector<ShortName> short_names = entries.MakeShortNames();
    const auto found =
        std::find_if(short_names.begin(), short_names.end(),
                     [&](const ShortName& short_name) { return short_name.View() == upper; });
    if (found != short_names.end()) match = static_cast<std::size_t>(found - short_names.begin());
  }
  if (!match) return std::nullopt;
  return directory / PathOfBytes(entries.Name(*match));
}

// A DOS name pattern in the form of a directory entry: 8 characters of base and
// 3 of extension, blank padded, "?" matching anything and "*" filling the rest
// of its part with "?".
using NameTemplate = std::array<char, 11>;

NameTemplate ToTemplate(std::string_view name) {
  NameTemplate result;
  result.fill(' ');
  const auto fill_part = [&](std::string_view part, std::size_t first, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(result.begin() + first + i, result.begin() + first + width, '?');
        break;
      }
      result[first + i] = UpperAscii(part[i]);
    }
  };
  const std::size_t dot = name.find('.');
  fill_part(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill_part(name.substr(dot + 1), 8, 3);
  return result;
}

bool Matches(const NameTemplate& pattern, const ShortName& short_name) {
  const NameTemplate name = ToTemplate(short_name.View());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

// The short names of the directory's files, from the cache while the
// directory shows no change since it was read. A large directory costs a
// hundred milliseconds to read; the listing redraws it at every menu step.
const std::vector<ShortName>& FileShortNames(const fs::path& directory) {
  SearchCache& cache = Platform().search_cache;
  std::error_code error;
  const fs::file_time_type modified = fs::last_write_time(directory, error);
  if (!error && !cache.directory.empty() && cache.directory == directory &&
      cache.modified == modified) {
    return cache.files;
  }
  const fs::file_time_type read_at = fs::file_time_type::clock::now();
  const VisibleEntries entries(directory);
  const std::vector<ShortName> short_names = entries.MakeShortNames();
  cache = SearchCache{};
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    if (entries.Kind(i) == EntryKind::kFile) cache.files.push_back(short_names[i]);
  }
  if (!error && !entries.HasLinks() && !SystemHasHiddenAttribute() &&
      modified + kQuietTime < read_at) {
    cache.directory = directory;
    cache.modified = modified;
  }
  return cache.files;
}

}  // namespace

fs::path HostPath(std::string_view dos_path, EntryKind last_kind) {
  std::string path(dos_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  // The root as the system reads it: "/" here; on Windows also a drive
  // ("C:/", or "C:" for the drive's current folder) or a server's share.
  fs::path resolved = PathOfBytes(path).root_path();
  std::size_t start = NameBytes(resolved).size();
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const EntryKind wanted = end == path.size() ? last_kind : EntryKind::kDirectory;
    const fs::path exact = resolved / PathOfBytes(component);
    if (KindAt(exact) == wanted) {
      resolved = exact;
      continue;
    }
    const std::optional<fs::path> match =
        MatchInDirectory(resolved.empty() ? fs::path(".") : resolved, component, wanted);
    resolved = match ? *match : exact;
  }
  return resolved.empty() ? fs::path(".") : resolved;
}

void FindFirst(const Text& pattern, int /*attributes*/, SearchRec& record) {
  record = SearchRec{};
  std::string path(pattern.View());
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
  fs::path directory = ".";
  if (slash != std::string::npos) {
    directory = slash == 0 ? fs::path("/") : HostPath(path.substr(0, slash), EntryKind::kDirectory);
  }
  if (KindAt(directory) != EntryKind::kDirectory) {
    Platform().dos_error = kPathNotFound;
    return;
  }
  const NameTemplate name_template = ToTemplate(name);
  for (const ShortName& file : FileShortNames(fs::absolute(directory))) {
    if (Matches(name_template, file)) record.pending.push_back(file);
  }
  FindNext(record);
}

void FindNext(SearchRec& record) {
  if (record.next >= record.pending.size()) {
    Platform().dos_error = kNoMoreFiles;
    return;
  }
  // The rest of the names are all after the ordered ones, so putting the next
  // block in order among them is all a search ever needs.
  if (record.next == record.ordered) {
    const std::size_t block = std::max(kFirstOrderedNames, record.ordered);
    const std::size_t end = std::min(record.pending.size(), record.ordered + block);
    std::partial_sort(record.pending.begin() + static_cast<std::ptrdiff_t>(record.ordered),
                      record.pending.begin() + static_cast<std::ptrdiff_t>(end),
                      record.pending.end());
    record.ordered = end;
  }
  record.name = Text(record.pending[record.next++].View());
  Platform().dos_error = 0;
}

int DosError() {
  return Platform().dos_error;
}

}  // namespace velmora
