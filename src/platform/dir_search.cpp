#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "platform/internal.h"

namespace velmora {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string UpperAscii(std::string_view chars) {
  std::string upper(chars);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return UpperAscii(c); });
  return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Upper case, with "_" for every character a DOS name cannot hold; blanks and
// dots pass, the callers decide about them. A multi-byte UTF-8 character gives
// one "_", not one per byte. `lossy` tells whether anything was replaced.
std::string DosChars(std::string_view host, bool& lossy) {
  std::string chars;
  bool in_multibyte = false;
  for (const char c : host) {
    const auto code = static_cast<unsigned char>(c);
    const bool continuation = code >= 0x80 && code < 0xC0;
    if (continuation && in_multibyte) continue;
    in_multibyte = code >= 0x80;
    const char upper = UpperAscii(c);
    if (upper == ' ' || upper == '.' || IsDosNameChar(upper)) {
      chars.push_back(upper);
    } else {
      chars.push_back('_');
      lossy = true;
    }
  }
  return chars;
}

// A name DOS could have stored as it is, apart from its case.
bool IsPlainShortName(std::string_view host) {
  bool lossy = false;
  const std::string chars = DosChars(host, lossy);
  if (lossy || chars.find(' ') != std::string::npos) return false;
  const std::size_t dot = chars.find('.');
  if (dot == std::string::npos) return !chars.empty() && chars.size() <= 8;
  const std::size_t extension_length = chars.size() - dot - 1;
  return dot >= 1 && dot <= 8 && extension_length >= 1 && extension_length <= 3 &&
         chars.find('.', dot + 1) == std::string::npos;
}

std::string WithoutBlanksAndDots(std::string chars) {
  std::erase_if(chars, [](char c) { return c == ' ' || c == '.'; });
  return chars;
}

// The parts a generated "~N" name is built from: up to 6 characters of the
// base and up to 3 of the last extension. Leading dots are dropped, so
// ".profile" is a base, not an extension.
std::pair<std::string, std::string> GeneratedNameParts(std::string_view host) {
  host.remove_prefix(std::min(host.find_first_not_of('.'), host.size()));
  const std::size_t dot = host.rfind('.');
  const std::string_view base = dot == std::string_view::npos ? host : host.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
  bool lossy = false;
  std::string base_chars = WithoutBlanksAndDots(DosChars(base, lossy));
  std::string extension_chars = WithoutBlanksAndDots(DosChars(extension, lossy));
  if (base_chars.empty()) base_chars.push_back('_');
  base_chars.resize(std::min<std::size_t>(base_chars.size(), 6));
  extension_chars.resize(std::min<std::size_t>(extension_chars.size(), 3));
  return {base_chars, extension_chars};
}

std::string GeneratedName(const std::string& base, const std::string& extension, int number) {
  std::string tail(1, '~');
  tail += std::to_string(number);
  std::string name = base.substr(0, tail.size() < 8 ? 8 - tail.size() : 0);
  name += tail;
  if (!extension.empty()) {
    name.push_back('.');
    name += extension;
  }
  return name;
}

std::string JoinPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

bool ReadDirectoryNames(const std::string& directory, std::vector<std::string>& names) {
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return false;
  while (const dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
  closedir(stream);
  return true;
}

struct DirectoryEntry {
  std::string host_name;
  std::string short_name;
  bool is_file = false;
};

// The entries DOS would have seen: regular files and directories (through
// links), without hidden names. Files and directories share one short-name
// space, as on a DOS disk, so a name resolves the same way for both uses.
std::vector<DirectoryEntry> VisibleEntries(const std::string& directory) {
  std::vector<std::string> names;
  if (!ReadDirectoryNames(directory, names)) return {};
  std::vector<DirectoryEntry> entries;
  std::vector<std::string> host_names;
  for (std::string& name : names) {
    if (name.starts_with('.')) continue;
    struct stat status {};
    if (stat(JoinPath(directory, name).c_str(), &status) != 0) continue;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;
    host_names.push_back(name);
    entries.push_back({std::move(name), {}, S_ISREG(status.st_mode)});
  }
  const std::vector<std::string> short_names = ShortNames(host_names);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].short_name = short_names[i];
  return entries;
}

// A missing name looked up as DOS would: ignoring case (the first such name in
// byte order when several differ only in case), then as a short name.
std::optional<std::string> MatchInDirectory(const std::string& directory, std::string_view name) {
  std::vector<std::string> names;
  if (!ReadDirectoryNames(directory, names)) return std::nullopt;
  std::optional<std::string> match;
  for (const std::string& candidate : names) {
    if (EqualIgnoringCase(candidate, name) && (!match || candidate < *match)) match = candidate;
  }
  if (match) return match;
  const std::string short_name = UpperAscii(name);
  for (const DirectoryEntry& entry : VisibleEntries(directory)) {
    if (entry.short_name == short_name) return entry.host_name;
  }
  return std::nullopt;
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

bool Matches(const NameTemplate& pattern, const std::string& short_name) {
  const NameTemplate name = ToTemplate(short_name);
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string HostPath(std::string_view dos_path) {
  std::string path(dos_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string resolved = path.starts_with('/') ? "/" : "";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string exact = JoinPath(resolved, component);
    struct stat status {};
    if (lstat(exact.c_str(), &status) == 0) {
      resolved = exact;
      continue;
    }
    const std::optional<std::string> match =
        MatchInDirectory(resolved.empty() ? "." : resolved, component);
    resolved = JoinPath(resolved, match ? *match : component);
  }
  return resolved.empty() ? "." : resolved;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& host_names) {
  std::vector<std::size_t> order(host_names.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });

  // Names that are short names already are kept first, so that no generated
  // name can take theirs; of names that differ only in case the first in byte
  // order keeps it.
  std::vector<std::string> short_names(host_names.size());
  std::set<std::string> taken;
  for (const std::size_t i : order) {
    if (!IsPlainShortName(host_names[i])) continue;
    std::string upper = UpperAscii(host_names[i]);
    if (taken.insert(upper).second) short_names[i] = std::move(upper);
  }

  // Every number below the last one given to a base and extension is taken,
  // so the next search for them starts after it.
  std::map<std::pair<std::string, std::string>, int> next_number;
  for (const std::size_t i : order) {
    if (!short_names[i].empty()) continue;
    auto parts = GeneratedNameParts(host_names[i]);
    int& number = next_number.try_emplace(parts, 1).first->second;
    std::string candidate = GeneratedName(parts.first, parts.second, number);
    while (!taken.insert(candidate).second) {
      candidate = GeneratedName(parts.first, parts.second, ++number);
    }
    ++number;
    short_names[i] = std::move(candidate);
  }
  return short_names;
}

void FindFirst(const Text& pattern, int /*attributes*/, SearchRec& record) {
  record = SearchRec{};
  std::string path(pattern.View());
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string directory = ".";
  if (slash != std::string::npos) directory = slash == 0 ? "/" : HostPath(path.substr(0, slash));
  if (!IsDirectory(directory)) {
    Platform().dos_error = 3;
    return;
  }
  const NameTemplate name_template = ToTemplate(name);
  for (DirectoryEntry& entry : VisibleEntries(directory)) {
    if (entry.is_file && Matches(name_template, entry.short_name)) {
      record.pending.push_back(std::move(entry.short_name));
    }
  }
  std::sort(record.pending.begin(), record.pending.end());
  FindNext(record);
}

void FindNext(SearchRec& record) {
  if (record.next >= record.pending.size()) {
    Platform().dos_error = 18;
    return;
  }
  record.name = Text(record.pending[record.next++]);
  Platform().dos_error = 0;
}

int DosError() {
  return Platform().dos_error;
}

}  // namespace velmora
