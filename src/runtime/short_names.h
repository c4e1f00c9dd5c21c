#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host_names.h"

namespace velmora {

// A DOS 8.3 name held without a heap block: directories of a hundred
// thousand files keep one per entry.
struct ShortName {
  std::array<char, 12> chars{};
  std::uint8_t length = 0;

  std::string_view View() const { return {chars.data(), length}; }
  friend bool operator==(const ShortName& a, const ShortName& b) { return a.View() == b.View(); }
  friend bool operator<(const ShortName& a, const ShortName& b) { return a.View() < b.View(); }
};

// A character in the case of DOS names: ASCII letters upper case, every
// other byte as it is.
constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The largest "~N" of a generated name; names past it get a hashed tail.
inline constexpr int kLastNumberedTail = 9'999'999;

// The DOS 8.3 short names for a directory's host names (distinct), in the
// given order and independent of it. A name that is a valid 8.3 name apart
// from its case (only characters DOS allows, base 1-8, at most one dot,
// extension 1-3) is kept, in upper case ("notes.txt" is "NOTES.TXT"); of
// names differing only in case, the first in byte order keeps it. Every other
// name gets a unique generated one: up to 6 characters of the base (leading
// dots, blanks and dots removed; "_" when nothing is left), "~", the lowest
// free number, and up to 3 characters of the last extension; the base is
// shortened as the number gets more digits. Latin letters lose their
// diacritics first ("ceník.txt" is "CENIK~1.TXT", TransliterateLatin); other
// characters DOS does not allow become "_" (one for each UTF-8 character).
// Numbers are given in the byte
// order of the host names. Past `last_numbered_tail` the tail is 4 hex digits
// of a hash of the host name and "~1" to "~9" after the base's first 2
// characters ("RE1A2B~1.TXT"), so the name stays 8.3 however many share a base.
std::vector<ShortName> MakeShortNames(const HostNames& host_names,
                                      int last_numbered_tail = kLastNumberedTail);

// The same as strings, for callers that hold their names as strings.
std::vector<std::string> ShortNames(const std::vector<std::string>& host_names,
                                    int last_numbered_tail = kLastNumberedTail);

}  // namespace velmora
