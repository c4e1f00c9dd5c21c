#include "runtime/short_names.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "text/transliteration.h"

namespace velmora {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// A host name in the characters a DOS name may hold, upper case; blanks and
// dots pass, the callers decide about them. `lossy` tells whether anything
// was replaced: such a name is never kept as it is.
struct DosForm {
  std::string chars;
  bool lossy = false;
};

// Every host character reaches a short name through here: "_" for one DOS
// cannot hold, one "_" for a whole multi-byte UTF-8 character. Fills `form`,
// whose buffer is reused from name to name.
void DosCharacters(std::string_view host, DosForm& form) {
  form.chars.clear();
  form.lossy = false;
  bool in_multibyte = false;
  for (const char c : host) {
    const auto code = static_cast<unsigned char>(c);
    const bool continuation = code >= 0x80 && code < 0xC0;
    if (continuation && in_multibyte) continue;
    in_multibyte = code >= 0x80;
    const char upper = UpperAscii(c);
    if (upper == ' ' || upper == '.' || IsDosNameChar(upper)) {
      form.chars.push_back(upper);
    } else {
      form.chars.push_back('_');
      form.lossy = true;
    }
  }
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name DOS could have stored as it is, apart from its case.
bool IsPlainShortName(const DosForm& form) {
  const std::string& chars = form.chars;
  if (form.lossy || chars.find(' ') != std::string::npos) return false;
  const std::size_t dot = chars.find('.');
  if (dot == std::string::npos) return !chars.empty() && chars.size() <= 8;
  const std::size_t extension_length = chars.size() - dot - 1;
  return dot >= 1 && dot <= 8 && extension_length >= 1 && extension_length <= 3 &&
         chars.find('.', dot + 1) == std::string::npos;
}

// The first `limit` characters of `chars` that are neither blanks nor dots.
std::string WithoutBlanksAndDots(std::string_view chars, std::size_t limit) {
  std::string kept;
  for (const char c : chars) {
    if (kept.size() == limit) break;
    if (c != ' ' && c != '.') kept.push_back(c);
  }
  return kept;
}

// What a generated name is built from: up to 6 characters of the base and up
// to 3 of the last extension. Leading dots are dropped, so ".profile" is a
// base, not an extension.
struct NameParts {
  std::string base;
  std::string extension;
};

NameParts GeneratedNameParts(std::string_view chars) {
  chars.remove_prefix(std::min(chars.find_first_not_of('.'), chars.size()));
  const std::size_t dot = chars.rfind('.');
  NameParts parts;
  parts.base = WithoutBlanksAndDots(chars.substr(0, dot), 6);
  if (dot != std::string_view::npos) {
    parts.extension = WithoutBlanksAndDots(chars.substr(dot + 1), 3);
  }
  if (parts.base.empty()) parts.base.push_back('_');
  return parts;
}

// Callers hold names to 8.3, at most 12 characters.
ShortName FromChars(std::string_view chars) {
  ShortName short_name;
  short_name.length = static_cast<std::uint8_t>(std::min(chars.size(), short_name.chars.size()));
  std::copy_n(chars.begin(), short_name.length, short_name.chars.begin());
  return short_name;
}

// The base shortened to leave room for the tail within 8 characters.
ShortName MakeName(std::string_view base, std::string_view tail, std::string_view extension) {
  std::string name(base.substr(0, 8 - std::min<std::size_t>(tail.size(), 8)));
  name += tail;
  if (!extension.empty()) {
    name.push_back('.');
    name += extension;
  }
  return FromChars(name);
}

std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261U) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return hash;
}

// The names given so far, open addressing over a table at most half full:
// a node per name would cost several times the memory.
class ShortNameSet {
 public:
  explicit ShortNameSet(std::size_t names)
      : slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * names))) {}

  // False when the name was given already.
  bool Insert(const ShortName& name) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Fnv1a(name.View()) & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot].length == 0) {
        slots_[slot] = name;
        return true;
      }
      if (slots_[slot] == name) return false;
    }
  }

 private:
  std::vector<ShortName> slots_;
};

// "~1" to "~9" after 2 characters of the base and 4 hex digits from a hash of
// the host name, probing on from the hash while all nine are taken.
ShortName HashedName(const NameParts& parts, std::string_view host, ShortNameSet& taken) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  const std::uint32_t hash = Fnv1a(host);
  const std::string_view prefix = std::string_view(parts.base).substr(0, 2);
  for (std::uint32_t step = 0; step <= 0xFFFF; ++step) {
    const std::uint32_t value = (hash + step) & 0xFFFF;
    std::string tail(4, '0');
    for (int digit = 0; digit < 4; ++digit)
      tail[3 - digit] = kHexDigits[(value >> (4 * digit)) & 15];
    tail += "~1";
    for (char number = '1'; number <= '9'; ++number) {
      tail.back() = number;
      const ShortName name = MakeName(prefix, tail, parts.extension);
      if (taken.Insert(name)) return name;
    }
  }
  // Only past ten million names that share a base, an extension and the
  // base's first two characters.
  throw std::length_error("no free short name");
}

}  // namespace

std::vector<ShortName> MakeShortNames(const std::vector<std::string_view>& host_names,
                                      int last_numbered_tail) {
  // Names that are short names already are kept first, so that no generated
  // name can take theirs; of names that differ only in case the first in byte
  // order keeps it. Only the rest need putting in order, so a directory of
  // plain 8.3 names is never sorted.
  std::vector<ShortName> short_names(host_names.size());
  std::unordered_map<std::string_view, std::uint32_t> kept_by;
  std::vector<std::uint32_t> generated;
  DosForm form;
  for (std::uint32_t i = 0; i < host_names.size(); ++i) {
    DosCharacters(host_names[i], form);
    if (!IsPlainShortName(form)) {
      generated.push_back(i);
      continue;
    }
    short_names[i] = FromChars(form.chars);
    const auto [owner, inserted] = kept_by.try_emplace(short_names[i].View(), i);
    if (inserted) continue;
    if (host_names[i] < host_names[owner->second]) {
      generated.push_back(owner->second);
      owner->second = i;
    } else {
      generated.push_back(i);
    }
  }
  ShortNameSet taken(host_names.size());
  for (const auto& [name, owner] : kept_by) taken.Insert(short_names[owner]);

  std::sort(generated.begin(), generated.end(), [&](std::uint32_t a, std::uint32_t b) {
    return host_names[a] < host_names[b] || (host_names[a] == host_names[b] && a < b);
  });
  // Every number below the last one given to a base and extension is taken,
  // so the next search for them starts after it.
  std::unordered_map<std::string, int> next_number;
  std::string tail;
  for (const std::uint32_t i : generated) {
    // Transliteration leaves ASCII as it is.
    if (IsAscii(host_names[i])) {
      DosCharacters(host_names[i], form);
    } else {
      DosCharacters(TransliterateLatin(host_names[i]), form);
    }
    const NameParts parts = GeneratedNameParts(form.chars);
    int& number = next_number.try_emplace(parts.base + '.' + parts.extension, 1).first->second;
    for (;; ++number) {
      if (number > last_numbered_tail) {
        short_names[i] = HashedName(parts, host_names[i], taken);
        break;
      }
      tail.assign(1, '~');
      tail += std::to_string(number);
      const ShortName candidate = MakeName(parts.base, tail, parts.extension);
      if (taken.Insert(candidate)) {
        short_names[i] = candidate;
        ++number;
        break;
      }
    }
  }
  return short_names;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& host_names,
                                    int last_numbered_tail) {
  const std::vector<std::string_view> views(host_names.begin(), host_names.end());
  std::vector<std::string> names;
  names.reserve(host_names.size());
  for (const ShortName& name : MakeShortNames(views, last_numbered_tail)) {
    names.emplace_back(name.View());
  }
  return names;
}

}  // namespace velmora
