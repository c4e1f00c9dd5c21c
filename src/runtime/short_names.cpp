#include "runtime/short_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "text/transliteration.h"

namespace velmora {
namespace {

constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool IsDosNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// What each ASCII byte becomes in a short name: upper case, blanks and dots
// passed on for the callers to decide about, 0 where DOS has no such
// character.
constexpr std::array<char, 128> kDosCharOf = [] {
  std::array<char, 128> table{};
  for (std::size_t code = 1; code < table.size(); ++code) {
    const char upper = UpperAscii(static_cast<char>(code));
    if (upper == ' ' || upper == '.' || IsDosNameChar(upper)) table[code] = upper;
  }
  return table;
}();

// A host name in the characters a DOS name may hold, upper case. `lossy`
// tells whether anything was replaced: such a name is never kept as it is.
struct DosForm {
  std::string chars;
  bool lossy = false;
};

// Every host character reaches a short name through here: "_" for one DOS
// cannot hold, one "_" for a whole multi-byte UTF-8 character. Fills `form`,
// whose buffer is reused from name to name.
void DosCharacters(std::string_view host, DosForm& form) {
  form.chars.resize(host.size());
  char* out = form.chars.data();
  bool lossy = false;
  bool in_multibyte = false;
  for (const char c : host) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      in_multibyte = false;
      const char dos = kDosCharOf[code];
      lossy |= dos == 0;
      *out++ = dos == 0 ? '_' : dos;
      continue;
    }
    if (code < 0xC0 && in_multibyte) continue;
    in_multibyte = true;
    lossy = true;
    *out++ = '_';
  }
  form.chars.resize(static_cast<std::size_t>(out - form.chars.data()));
  form.lossy = lossy;
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name DOS could have stored as it is, apart from its case.
bool IsPlainShortName(const DosForm& form) {
  const std::string& chars = form.chars;
  if (form.lossy || chars.size() > 12 || chars.find(' ') != std::string::npos) return false;
  const std::size_t dot = chars.find('.');
  if (dot == std::string::npos) return !chars.empty() && chars.size() <= 8;
  const std::size_t extension_length = chars.size() - dot - 1;
  return dot >= 1 && dot <= 8 && extension_length >= 1 && extension_length <= 3 &&
         chars.find('.', dot + 1) == std::string::npos;
}

// Callers hold names to 8.3, at most 12 characters.
ShortName FromChars(std::string_view chars) {
  ShortName short_name;
  short_name.length = static_cast<std::uint8_t>(std::min(chars.size(), short_name.chars.size()));
  std::copy_n(chars.begin(), short_name.length, short_name.chars.begin());
  return short_name;
}

// What a generated name is built from: up to 6 characters of the base and up
// to 3 of the last extension, leading dots dropped (".profile" is a base, not
// an extension), blanks and dots left out. Names whose parts are the same
// compete for the same numbers; the parts are DOS characters, 7 bits each, so
// one word holds them and tells which names compete.
class NameParts {
 public:
  static constexpr std::size_t kBase = 6;
  static constexpr std::size_t kExtension = 3;

  explicit NameParts(std::string_view chars) {
    chars.remove_prefix(std::min(chars.find_first_not_of('.'), chars.size()));
    const std::size_t dot = chars.rfind('.');
    base_length_ = Keep(chars.substr(0, dot), kBase, 0);
    if (dot != std::string_view::npos) {
      extension_length_ = Keep(chars.substr(dot + 1), kExtension, kBase);
    }
    if (base_length_ == 0) {
      key_ |= static_cast<std::uint64_t>('_');
      base_length_ = 1;
    }
  }

  std::uint64_t Key() const { return key_; }
  // The names of different extensions or first characters never meet: every
  // name made of the parts starts with the base's first character while the
  // numbers stay below a million, and ends in the extension.
  std::uint32_t Cluster(bool with_first_char) const {
    const auto extension = static_cast<std::uint32_t>(key_ >> (7 * kBase));
    return with_first_char ? extension << 7 | static_cast<std::uint32_t>(key_ & 127) : extension;
  }
  std::size_t BaseLength() const { return base_length_; }
  std::size_t ExtensionLength() const { return extension_length_; }
  char Base(std::size_t i) const { return CharAt(i); }
  char Extension(std::size_t i) const { return CharAt(kBase + i); }

 private:
  std::size_t Keep(std::string_view chars, std::size_t limit, std::size_t first) {
    std::size_t kept = 0;
    for (const char c : chars) {
      if (kept == limit) break;
      if (c == ' ' || c == '.') continue;
      key_ |= static_cast<std::uint64_t>(c) << (7 * (first + kept++));
    }
    return kept;
  }
  char CharAt(std::size_t i) const { return static_cast<char>((key_ >> (7 * i)) & 127); }

  std::uint64_t key_ = 0;
  std::size_t base_length_ = 0;
  std::size_t extension_length_ = 0;
};

// The first `base_length` characters of the base, `tail`, and the extension.
ShortName MakeName(const NameParts& parts, std::size_t base_length, std::string_view tail) {
  ShortName name;
  std::size_t length = 0;
  for (std::size_t i = 0; i < base_length; ++i) name.chars[length++] = parts.Base(i);
  for (const char c : tail) name.chars[length++] = c;
  if (parts.ExtensionLength() > 0) {
    name.chars[length++] = '.';
    for (std::size_t i = 0; i < parts.ExtensionLength(); ++i)
      name.chars[length++] = parts.Extension(i);
  }
  name.length = static_cast<std::uint8_t>(length);
  return name;
}

// The base shortened to leave room for "~number" within 8 characters.
ShortName NumberedName(const NameParts& parts, int number) {
  std::array<char, 12> tail{};
  std::size_t digits = 0;
  for (int rest = number; rest > 0; rest /= 10) ++digits;
  tail[0] = '~';
  for (std::size_t i = digits, rest = static_cast<std::size_t>(number); i > 0; --i, rest /= 10)
    tail[i] = static_cast<char>('0' + rest % 10);
  const std::size_t tail_length = digits + 1;
  const std::size_t base_length =
      std::min(parts.BaseLength(), 8 - std::min<std::size_t>(tail_length, 8));
  return MakeName(parts, base_length, std::string_view(tail.data(), tail_length));
}

std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261U) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return hash;
}

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93U;
  return x ^ (x >> 32);
}

// The short names given so far: open addressing over a table at most half
// full of their places in `names` and a part of their hash, so that a probe
// seldom reads a name.
class ShortNameSet {
 public:
  explicit ShortNameSet(std::vector<ShortName>& names)
      : names_(names), slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * names.size()))) {}

  // Gives `names[i]` to name `i` unless another name has it already; then
  // returns that name's place, which the caller may hand over.
  std::uint32_t* Claim(std::uint32_t i) {
    const ShortName& name = names_[i];
    std::uint64_t words[2] = {};
    std::memcpy(words, name.chars.data(), name.chars.size());
    const std::uint64_t hash = Mix(words[0] * 0x9E3779B97F4A7C15U ^ words[1] ^
                                   static_cast<std::uint64_t>(name.length) << 40);
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      Slot& at = slots_[slot];
      if (at.place == 0) {
        at = Slot{i + 1, check};
        return nullptr;
      }
      if (at.check == check && names_[at.place - 1] == name) return &at.place;
    }
  }

  bool Insert(std::uint32_t i) { return Claim(i) == nullptr; }

 private:
  struct Slot {
    std::uint32_t place = 0;  // 1 + the index of the name, 0 for a free slot
    std::uint32_t check = 0;
  };
  std::vector<ShortName>& names_;
  std::vector<Slot> slots_;
};

// "~1" to "~9" after 2 characters of the base and 4 hex digits from a hash of
// the host name, probing on from the hash while all nine are taken.
void HashedName(const NameParts& parts, std::string_view host, std::uint32_t i,
                std::vector<ShortName>& names, ShortNameSet& taken) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  const std::uint32_t hash = Fnv1a(host);
  const std::size_t prefix = std::min<std::size_t>(parts.BaseLength(), 2);
  std::array<char, 6> tail{};
  for (std::uint32_t step = 0; step <= 0xFFFF; ++step) {
    const std::uint32_t value = (hash + step) & 0xFFFF;
    for (int digit = 0; digit < 4; ++digit)
      tail[static_cast<std::size_t>(3 - digit)] = kHexDigits[(value >> (4 * digit)) & 15];
    tail[4] = '~';
    for (char number = '1'; number <= '9'; ++number) {
      tail[5] = number;
      names[i] = MakeName(parts, prefix, std::string_view(tail.data(), tail.size()));
      if (taken.Insert(i)) return;
    }
  }
  // Only past ten million names that share a base, an extension and the
  // base's first two characters.
  throw std::length_error("no free short name");
}

// The next number to try for each set of name parts.
class NextNumbers {
 public:
  explicit NextNumbers(std::size_t names)
      : slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * names))) {}

  int& For(std::uint64_t key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Mix(key * 0x9E3779B97F4A7C15U) & mask;; slot = (slot + 1) & mask) {
      auto& [at_key, number] = slots_[slot];
      if (at_key == key) return number;
      if (at_key == 0) {
        at_key = key;  // parts always hold a base, so no key is 0
        return number;
      }
    }
  }

 private:
  std::vector<std::pair<std::uint64_t, int>> slots_{};
};

// A name to generate, placed for sorting: names of one cluster are numbered
// in byte order among themselves, and the 8 bytes past what all of them share
// decide most comparisons without reading the names.
struct Pending {
  std::uint32_t cluster = 0;
  std::uint32_t index = 0;
  std::uint64_t prefix = 0;
};

std::uint64_t BigEndianBytes(std::string_view name, std::size_t from) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = from + i;
    value = value << 8 | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0U);
  }
  return value;
}

}  // namespace

std::vector<ShortName> MakeShortNames(const std::vector<std::string_view>& host_names,
                                      int last_numbered_tail) {
  // Names that are short names already are kept first, so that no generated
  // name can take theirs; of names that differ only in case the first in byte
  // order keeps it. Only the rest need putting in order, so a directory of
  // plain 8.3 names is never sorted.
  std::vector<ShortName> short_names(host_names.size());
  ShortNameSet taken(short_names);
  std::vector<std::uint32_t> generated;
  DosForm form;
  for (std::uint32_t i = 0; i < host_names.size(); ++i) {
    DosCharacters(host_names[i], form);
    if (!IsPlainShortName(form)) {
      generated.push_back(i);
      continue;
    }
    short_names[i] = FromChars(form.chars);
    std::uint32_t* const owner = taken.Claim(i);
    if (owner == nullptr) continue;
    if (host_names[i] < host_names[*owner - 1]) {
      generated.push_back(*owner - 1);
      *owner = i + 1;
    } else {
      generated.push_back(i);
    }
  }

  // Numbers stay below a million unless there are as many names: a number
  // is only passed over for a name that has it.
  const bool numbers_below_a_million =
      std::min<std::size_t>(host_names.size(),
                            static_cast<std::size_t>(std::max(0, last_numbered_tail))) < 1'000'000;
  std::vector<NameParts> parts;
  parts.reserve(generated.size());
  std::vector<Pending> pending(generated.size());
  // Per cluster, a name of it and how many bytes all its names share.
  std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::size_t>> shared;
  for (std::size_t k = 0; k < generated.size(); ++k) {
    const std::string_view host = host_names[generated[k]];
    // Transliteration leaves ASCII as it is.
    DosCharacters(IsAscii(host) ? host : TransliterateLatin(host), form);
    parts.emplace_back(form.chars);
    pending[k] =
        Pending{parts.back().Cluster(numbers_below_a_million), static_cast<std::uint32_t>(k), 0};
    const auto [at, inserted] = shared.try_emplace(pending[k].cluster, generated[k], host.size());
    if (inserted) continue;
    const std::string_view other = host_names[at->second.first];
    const std::size_t limit = std::min(at->second.second, host.size());
    std::size_t same = 0;
    while (same < limit && other[same] == host[same]) ++same;
    at->second.second = same;
  }
  for (Pending& name : pending) {
    name.prefix = BigEndianBytes(host_names[generated[name.index]], shared[name.cluster].second);
  }
  std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
    if (a.cluster != b.cluster) return a.cluster < b.cluster;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const std::string_view name_a = host_names[generated[a.index]];
    const std::string_view name_b = host_names[generated[b.index]];
    return name_a < name_b || (name_a == name_b && generated[a.index] < generated[b.index]);
  });

  // Every number below the last one given to a set of parts is taken, so the
  // next search for them starts after it.
  NextNumbers next_numbers(generated.size());
  for (const Pending& name : pending) {
    const std::uint32_t i = generated[name.index];
    const NameParts& name_parts = parts[name.index];
    int& number = next_numbers.For(name_parts.Key());
    if (number == 0) number = 1;
    for (;; ++number) {
      if (number > last_numbered_tail) {
        HashedName(name_parts, host_names[i], i, short_names, taken);
        break;
      }
      short_names[i] = NumberedName(name_parts, number);
      if (taken.Insert(i)) {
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
