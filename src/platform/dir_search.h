#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace velmora {

// The search record of FindFirst/FindNext: the found DOS short name and the
// rest of the directory's names still to come.
struct SearchRec {
  Text name;
  std::vector<std::string> pending;  // short names of the search, in directory order
  std::size_t next = 0;              // index in `pending` of the name FindNext reports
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
// their bytes. Sets DosError: 0 found, 18 no (more) files, 3 the directory is
// missing or not a directory.
void FindFirst(const Text& pattern, int attributes, SearchRec& record);
void FindNext(SearchRec& record);
int DosError();

// The DOS 8.3 short names for a directory's host names, in the given order
// and independent of it. A name that is a valid 8.3 name apart from its case
// (only characters DOS allows, base 1-8, at most one dot, extension 1-3) is
// kept, in upper case ("notes.txt" is "NOTES.TXT"); of names differing only in
// case, the first in byte order keeps it. Every other name gets a unique
// generated one: up to 6 characters of the base (leading dots, blanks and dots
// removed; "_" when nothing is left), "~", the lowest free number, and up to 3
// characters of the last extension; the base is shortened as the number gets
// more digits. Characters DOS does not allow become "_" (one for each UTF-8
// character). Numbers are given in the byte order of the host names.
std::vector<std::string> ShortNames(const std::vector<std::string>& host_names);

// The host path of a DOS path: "\" becomes "/", and each component that does
// not exist as written is matched in its directory ignoring case (the first
// such name in byte order), then as a short name of that directory's files and
// subdirectories, so that a name FindFirst reported opens the file it stands
// for. A component that matches nothing is kept as written.
std::string HostPath(std::string_view dos_path);

}  // namespace velmora
