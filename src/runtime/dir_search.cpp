#include "runtime/dir_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "os/directory_listing.h"
#include "os/directory_watch.h"
#include "runtime/embedding.h"
#include "runtime/host.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kNoMoreFiles = 18;
constexpr int kPathNotFound = 3;

// Names shown at once by the listing fit in the first block put in order;
// most searches never order the rest.
constexpr std::size_t kFirstOrderedNames = 64;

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

fs::path PathOfBytes(std::string_view bytes) {
  return fs::path(std::u8string(bytes.begin(), bytes.end()));
}

// A name the listing never shows, as a DOS disk would have hidden it.
bool IsHidden(std::string_view name) {
  return name.starts_with('.');
}

// Regular files and directories, through links; everything else is nothing a
// DOS program could have seen there.
std::optional<EntryKind> VisibleKind(ListedKind kind) {
  if (kind == ListedKind::kFile) return EntryKind::kFile;
  if (kind == ListedKind::kDirectory) return EntryKind::kDirectory;
  return std::nullopt;
}

std::optional<EntryKind> VisibleKindAt(const fs::path& path) {
  return VisibleKind(KindAt(path));
}

// A directory's visible entries.
class VisibleEntries {
 public:
  explicit VisibleEntries(const fs::path& directory) {
    DirectoryReader reader(directory);
    for (ListedEntry entry; reader.Next(entry);) {
      if (IsHidden(entry.name) || entry.hidden) continue;
      if (entry.through_link) has_links_ = true;
      const std::optional<EntryKind> kind = VisibleKind(entry.kind);
      if (!kind) continue;
      if (entry.unopenable) {
        if (*kind == EntryKind::kFile) unopenable_files_.emplace_back(entry.name);
        continue;
      }
      names_.Add(entry.name);
      kinds_.push_back(*kind);
    }
  }

  std::size_t Size() const { return kinds_.size(); }
  // A link's target can change while the directory itself stays as it was.
  bool HasLinks() const { return has_links_; }
  EntryKind Kind(std::size_t i) const { return kinds_[i]; }
  std::string_view Name(std::size_t i) const { return names_[i]; }
  // Files the system lists but no path opens, left out of the listing.
  const std::vector<std::string>& UnopenableFiles() const { return unopenable_files_; }
  // Files and directories share one short-name space, as on a DOS disk, so a
  // name resolves the same way for both uses.
  std::vector<ShortName> MakeShortNames() const { return velmora::MakeShortNames(names_); }

 private:
  HostNames names_;
  std::vector<EntryKind> kinds_;
  std::vector<std::string> unopenable_files_;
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

// One line for the files a listing left out because no path opens them,
// naming the directory as the program did.
void ReportUnopenableFiles(std::vector<std::string> names, std::string_view shown_directory) {
  constexpr std::size_t kNamesShown = 10;
  std::sort(names.begin(), names.end());
  std::string line = "velmora2: " + std::to_string(names.size());
  line += names.size() == 1 ? " record in " : " records in ";
  line += shown_directory;
  line += names.size() == 1 ? " has a name" : " have names";
  line += " Windows cannot open: ";
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    if (i > 0) line += ", ";
    line += names[i];
  }
  if (names.size() > kNamesShown)
    line += ", and " + std::to_string(names.size() - kNamesShown) + " more";
  ActiveHost().ReportProblem(line);
}

// The short names of the directory's files, from the cache while the system
// shows the directory unchanged since it was read. A large directory costs a
// hundred milliseconds to read; the listing redraws it at every menu step.
// A read that left files out says so once; the cached listing says nothing.
const std::vector<ShortName>& FileShortNames(const fs::path& directory,
                                             std::string_view shown_directory) {
  SearchCache& cache = Platform().search_cache;
  if (cache.watch && cache.directory == directory && cache.watch->Unchanged()) return cache.files;
  // The listing kept is let go first and the new one made in place: a
  // hundred thousand names are megabytes, and two listings at once twice that.
  cache = SearchCache{};
  auto watch = std::make_shared<const DirectoryWatch>(directory);
  const VisibleEntries entries(directory);
  cache.files = entries.MakeShortNames();
  std::size_t files = 0;
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    if (entries.Kind(i) == EntryKind::kFile) cache.files[files++] = cache.files[i];
  }
  cache.files.resize(files);
  if (!entries.HasLinks()) {
    cache.directory = directory;
    cache.watch = std::move(watch);
  }
  if (!entries.UnopenableFiles().empty()) {
    ReportUnopenableFiles(entries.UnopenableFiles(), shown_directory);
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
    if (VisibleKindAt(exact) == wanted) {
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
  if (VisibleKindAt(directory) != EntryKind::kDirectory) {
    Platform().dos_error = kPathNotFound;
    return;
  }
  const NameTemplate name_template = ToTemplate(name);
  const std::string_view shown_directory = slash == std::string::npos
                                               ? std::string_view("the current folder")
                                               : std::string_view(pattern.View()).substr(0, slash);
  const std::vector<ShortName>& files = FileShortNames(fs::absolute(directory), shown_directory);
  const auto matching = [&](const ShortName& file) { return Matches(name_template, file); };
  record.pending.reserve(
      static_cast<std::size_t>(std::count_if(files.begin(), files.end(), matching)));
  std::copy_if(files.begin(), files.end(), std::back_inserter(record.pending), matching);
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
