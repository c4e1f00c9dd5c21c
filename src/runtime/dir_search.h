#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/short_names.h"
#include "text/text.h"

namespace velmora {

// The search record of FindFirst/FindNext: the found DOS short name and the
// rest of the search.
struct SearchRec {
  Text name;
  std::vector<ShortName> pending;  // the matching short names, in byte order up to `ordered`
  std::size_t ordered = 0;         // how many of `pending` are in their final place
  std::size_t next = 0;            // index in `pending` of the name FindNext reports
};

// Attribute bits of the DOS directory search.
inline constexpr int kArchiveAttribute = 32;

// Starts a search on `pattern`, for example "ZAZNAMY\*.*": DOS separators, the
// directory part relative to the current directory and resolved as HostPath
// does, the name part a DOS wildcard ("*" fills the rest of the base or the
// extension with "?", "?" matches any character or none) matched against the
// short names. Only ordinary files are found: regular files and links to them,
// not directories, hidden names (starting with "."), sockets, FIFOs, devices
// or dangling links; `attributes` cannot widen that and is taken for the DOS
// signature only. Names are reported as DOS 8.3 short names in the order of
// their bytes; the directory is read afresh by every FindFirst. Sets DosError:
// 0 found, 18 no (more) files, 3 the directory is missing or not a directory.
void FindFirst(const Text& pattern, int attributes, SearchRec& record);
void FindNext(SearchRec& record);
int DosError();

// What a DOS path names in the end: the program opens files and searches
// directories.
enum class EntryKind : std::uint8_t { kFile, kDirectory };

// The host path of a DOS path: "\" becomes "/", and each component is looked
// up among the entries a search would list (regular files and directories,
// through links; hidden names too when written out): as written, else
// ignoring case (the first such name in byte order), else as a short name.
// Every component but the last must be a directory; the last one is of
// `last_kind` first and only then of the other kind, so a listed name opens
// the very entry it stands for and "VELMORA2.CFG" finds a regular
// "Velmora2.cfg" before a FIFO or directory "velmora2.cfg". A component that
// matches nothing is kept as written.
std::filesystem::path HostPath(std::string_view dos_path, EntryKind last_kind);

}  // namespace velmora
