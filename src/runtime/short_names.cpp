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

  NameParts() = default;
  explicit NameParts(std::string_view chars) {
    chars.remove_prefix(std::min(chars.find_first_not_of('.'), chars.size()));
    const std::size_t dot = chars.rfind('.');
    if (Keep(chars.substr(0, dot), kBase, 0) == 0) key_ |= static_cast<std::uint64_t>('_');
    if (dot != std::string_view::npos) Keep(chars.substr(dot + 1), kExtension, kBase);
  }

  std::uint64_t Key() const { return key_; }
  // The key of the stem of the base's first `length` characters.
  std::uint64_t StemAndExtension(std::size_t length) const {
    return key_ & ~((~std::uint64_t{0} << (7 * length)) & ((std::uint64_t{1} << (7 * kBase)) - 1));
  }
  // The names of different extensions or first characters never meet: every
  // name made of the parts starts with the base's first character while the
  // numbers stay below a million, and ends in the extension.
  std::uint32_t Cluster(bool with_first_char) const {
    const auto extension = static_cast<std::uint32_t>(key_ >> (7 * kBase));
    return with_first_char ? extension << 7 | static_cast<std::uint32_t>(key_ & 127) : extension;
  }
  std::size_t BaseLength() const { return LengthAt(0, kBase); }
  std::size_t ExtensionLength() const { return LengthAt(kBase, kExtension); }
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
  // No character is 0, so the first 0 ends a part.
  std::size_t LengthAt(std::size_t first, std::size_t limit) const {
    std::size_t length = 0;
    while (length < limit && CharAt(first + length) != 0) ++length;
    return length;
  }

  std::uint64_t key_ = 0;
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

// How much of the base "~number" leaves room for within 8 characters.
std::size_t StemLength(const NameParts& parts, int number) {
  std::size_t tail_length = 1;
  for (int rest = number; rest > 0; rest /= 10) ++tail_length;
  return std::min(parts.BaseLength(), 8 - std::min<std::size_t>(tail_length, 8));
}

ShortName NumberedName(const NameParts& parts, int number) {
  const std::string digits = std::to_string(number);
  return MakeName(parts, StemLength(parts, number), "~" + digits);
}

std::uint32_t Fnv1a(std::string_view bytes, std::uint32_t hash = 2166136261U) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return hash;
}

std::uint64_t Mix(std::uint64_t x) {
  x *= 0x9E3779B97F4A7C15U;
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93U;
  return x ^ (x >> 32);
}

// Open addressing over a table kept at most half full, grown by doubling:
// a node per entry would cost several times the memory and a cache miss per
// look. `Key{}` marks a free slot and is never a key.
template <typename Key, typename Value, typename Hash>
class OpenTable {
 public:
  // The value of `key`, `Value{}` when it is new; `inserted` tells which.
  std::pair<Value*, bool> Get(const Key& key) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash{}(key)&mask;; slot = (slot + 1) & mask) {
      auto& [at_key, value] = slots_[slot];
      if (at_key == key) return {&value, false};
      if (at_key == Key{}) {
        at_key = key;
        ++size_;
        return {&value, true};
      }
    }
  }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [key, value] : slots_) {
      if (!(key == Key{})) visit(key, value);
    }
  }

 private:
  void Grow() {
    std::vector<std::pair<Key, Value>> old(std::max<std::size_t>(16, 2 * slots_.size()));
    old.swap(slots_);
    size_ = 0;
    for (const auto& [key, value] : old) {
      if (!(key == Key{})) *Get(key).first = value;
    }
  }

  std::vector<std::pair<Key, Value>> slots_;
  std::size_t size_ = 0;
};

struct HashWord {
  std::size_t operator()(std::uint64_t word) const { return Mix(word); }
};

std::size_t HashOf(const ShortName& name) {
  std::uint64_t words[2] = {};
  std::memcpy(words, name.chars.data(), name.chars.size());
  return Mix(Mix(words[0]) ^ words[1] ^ static_cast<std::uint64_t>(name.length) << 40);
}

// The kept names by their owner, the host name that keeps it: a slot holds
// the owner's index only, the name itself is read from the short names
// made so far, so the table costs 4 bytes a slot.
class KeptNames {
 public:
  explicit KeptNames(const std::vector<ShortName>& short_names) : short_names_(short_names) {}

  // The owner of the short name made for host name `i` (which is already
  // in the short names): `i` when it is the first to have it. The caller
  // may hand the name to another host name of it by assigning.
  std::uint32_t& OwnerOf(std::uint32_t i) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    const ShortName& name = short_names_[i];
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
      std::uint32_t& at = slots_[slot];
      if (at == kFree) {
        at = i;
        ++size_;
        return at;
      }
      if (short_names_[at] == name) return at;
    }
  }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const std::uint32_t owner : slots_) {
      if (owner != kFree) visit(owner);
    }
  }

 private:
  static constexpr std::uint32_t kFree = ~std::uint32_t{0};

  void Grow() {
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * slots_.size()), kFree);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint32_t owner : old) {
      if (owner == kFree) continue;
      std::size_t slot = HashOf(short_names_[owner]) & mask;
      while (slots_[slot] != kFree) slot = (slot + 1) & mask;
      slots_[slot] = owner;
    }
  }

  const std::vector<ShortName>& short_names_;
  std::vector<std::uint32_t> slots_;
  std::size_t size_ = 0;
};

// The names generated ones could meet. Every generated name is a stem of at
// most 6 characters, "~", a number without leading zeros and the extension,
// and a name of that form tells its parts apart (the number follows the last
// "~"), so the names are held as numbers per stem and extension, 64 to a
// word: those of a base follow each other and share words.
class TakenNames {
 public:
  // False when the name was taken already.
  bool Take(std::uint64_t stem_and_extension, std::uint32_t number) {
    const Block block{stem_and_extension | kInUse, number / 64};
    std::uint64_t& bits = *blocks_.Get(block).first;
    const std::uint64_t bit = std::uint64_t{1} << (number % 64);
    if ((bits & bit) != 0) return false;
    bits |= bit;
    return true;
  }

  // A kept name of that form, so that no generated name takes it.
  void TakeKept(const ShortName& name) {
    const std::string_view chars = name.View();
    const std::size_t dot = std::min(chars.find('.'), chars.size());
    const std::string_view stem = chars.substr(0, dot);
    const std::size_t tilde = stem.rfind('~');
    if (tilde > NameParts::kBase) return;  // none or a stem too long to meet a generated one
    const std::string_view digits = stem.substr(tilde + 1);
    if (digits.empty() || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return;
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < tilde; ++i) key |= PackedChar(stem[i], i);
    const std::string_view extension = dot < chars.size() ? chars.substr(dot + 1) : "";
    for (std::size_t i = 0; i < extension.size(); ++i) key |= PackedChar(extension[i], 6 + i);
    std::uint32_t number = 0;
    for (const char c : digits) number = number * 10 + static_cast<std::uint32_t>(c - '0');
    Take(key, number);
  }

  // A DOS character at its place in a stem (0-5) or extension (6-8).
  static std::uint64_t PackedChar(char c, std::size_t place) {
    return static_cast<std::uint64_t>(c) << (7 * place);
  }

 private:
  static constexpr std::uint64_t kInUse = std::uint64_t{1} << 63;
  struct Block {
    std::uint64_t stem_and_extension = 0;
    std::uint32_t word = 0;
    friend bool operator==(const Block&, const Block&) = default;
  };
  struct HashBlock {
    std::size_t operator()(const Block& block) const {
      return Mix(block.stem_and_extension ^ Mix(block.word));
    }
  };
  OpenTable<Block, std::uint64_t, HashBlock> blocks_;
};

// "~1" to "~9" after 2 characters of the base and 4 hex digits from a hash of
// the host name, probing on from the hash while all nine are taken.
ShortName HashedName(const NameParts& parts, std::string_view host, TakenNames& taken) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  const std::uint32_t hash = Fnv1a(host);
  const std::size_t prefix = std::min<std::size_t>(parts.BaseLength(), 2);
  for (std::uint32_t step = 0; step <= 0xFFFF; ++step) {
    const std::uint32_t value = (hash + step) & 0xFFFF;
    std::array<char, 6> tail{};
    for (std::size_t digit = 0; digit < 4; ++digit)
      tail[3 - digit] = kHexDigits[(value >> (4 * digit)) & 15];
    std::uint64_t key = parts.StemAndExtension(prefix);
    for (std::size_t digit = 0; digit < 4; ++digit)
      key |= TakenNames::PackedChar(tail[digit], prefix + digit);
    tail[4] = '~';
    for (std::uint32_t number = 1; number <= 9; ++number) {
      if (!taken.Take(key, number)) continue;
      tail[5] = static_cast<char>('0' + number);
      return MakeName(parts, prefix, std::string_view(tail.data(), tail.size()));
    }
  }
  // Only past ten million names that share a base, an extension and the
  // base's first two characters.
  throw std::length_error("no free short name");
}

// A name to generate, placed for sorting: names of one cluster are numbered
// in byte order among themselves, and the 8 bytes past what all of them share
// decide most comparisons without reading the names. Its parts are made
// again once it is in order: keeping them would cost half as much again.
struct Pending {
  std::uint32_t cluster = 0;
  std::uint32_t prefix_high = 0;  // in halves, so that an entry is 12 bytes
  std::uint32_t prefix_low = 0;
  std::uint32_t index = 0;  // of the host name
};

// The parts a generated name is made of; transliteration leaves ASCII as it is.
NameParts PartsOf(std::string_view host, DosForm& form) {
  DosCharacters(IsAscii(host) ? host : TransliterateLatin(host), form);
  return NameParts(form.chars);
}

std::uint64_t BigEndianBytes(std::string_view name, std::size_t from) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = from + i;
    value = value << 8 | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0U);
  }
  return value;
}

}  // namespace

std::vector<ShortName> MakeShortNames(const HostNames& host_names, int last_numbered_tail) {
  // Names that are short names already are kept first, so that no generated
  // name can take theirs; of names that differ only in case the first in byte
  // order keeps it. Only the rest need putting in order, so a directory of
  // plain 8.3 names is never sorted.
  // A name left empty here is one to generate.
  std::vector<ShortName> short_names(host_names.Size());
  KeptNames kept(short_names);
  std::size_t generated = 0;
  DosForm form;
  for (std::uint32_t i = 0; i < host_names.Size(); ++i) {
    DosCharacters(host_names[i], form);
    if (!IsPlainShortName(form)) {
      ++generated;
      continue;
    }
    short_names[i] = FromChars(form.chars);
    std::uint32_t& owner = kept.OwnerOf(i);
    if (owner == i) continue;
    ++generated;
    if (host_names[i] < host_names[owner]) {
      short_names[std::exchange(owner, i)] = ShortName{};
    } else {
      short_names[i] = ShortName{};
    }
  }
  TakenNames taken;
  kept.ForEach([&](std::uint32_t owner) { taken.TakeKept(short_names[owner]); });

  // Numbers stay below a million unless there are as many names: a number
  // is only passed over for a name that has it.
  const bool numbers_below_a_million =
      std::min<std::size_t>(host_names.Size(),
                            static_cast<std::size_t>(std::max(0, last_numbered_tail))) < 1'000'000;
  std::vector<Pending> pending;
  pending.reserve(generated);
  // Per cluster, a name of it and how many bytes all its names share.
  std::unordered_map<std::uint32_t, std::pair<std::uint32_t, std::size_t>> shared;
  for (std::uint32_t i = 0; i < host_names.Size(); ++i) {
    if (short_names[i].length != 0) continue;
    const std::string_view host = host_names[i];
    pending.push_back(Pending{PartsOf(host, form).Cluster(numbers_below_a_million), 0, 0, i});
    const auto [at, inserted] = shared.try_emplace(pending.back().cluster, i, host.size());
    if (inserted) continue;
    const std::string_view other = host_names[at->second.first];
    const std::size_t limit = std::min(at->second.second, host.size());
    std::size_t same = 0;
    while (same < limit && other[same] == host[same]) ++same;
    at->second.second = same;
  }
  for (Pending& name : pending) {
    const std::uint64_t prefix =
        BigEndianBytes(host_names[name.index], shared[name.cluster].second);
    name.prefix_high = static_cast<std::uint32_t>(prefix >> 32);
    name.prefix_low = static_cast<std::uint32_t>(prefix);
  }
  std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
    if (a.cluster != b.cluster) return a.cluster < b.cluster;
    if (a.prefix_high != b.prefix_high) return a.prefix_high < b.prefix_high;
    if (a.prefix_low != b.prefix_low) return a.prefix_low < b.prefix_low;
    const std::string_view name_a = host_names[a.index];
    const std::string_view name_b = host_names[b.index];
    return name_a < name_b || (name_a == name_b && a.index < b.index);
  });

  // Every number below the last one given to a set of parts is taken, so the
  // next search for them starts after it.
  OpenTable<std::uint64_t, int, HashWord> next_numbers;
  for (const Pending& name : pending) {
    const NameParts parts = PartsOf(host_names[name.index], form);
    const auto [next, inserted] = next_numbers.Get(parts.Key());
    int& number = *next;
    if (inserted) number = 1;
    for (;; ++number) {
      if (number > last_numbered_tail) {
        short_names[name.index] = HashedName(parts, host_names[name.index], taken);
        break;
      }
      const std::size_t stem = StemLength(parts, number);
      if (taken.Take(parts.StemAndExtension(stem), static_cast<std::uint32_t>(number))) {
        short_names[name.index] = NumberedName(parts, number);
        ++number;
        break;
      }
    }
  }
  return short_names;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& host_names,
                                    int last_numbered_tail) {
  HostNames held;
  for (const std::string& name : host_names) held.Add(name);
  std::vector<std::string> names;
  names.reserve(host_names.size());
  for (const ShortName& name : MakeShortNames(held, last_numbered_tail)) {
    names.emplace_back(name.View());
  }
  return names;
}

}  // namespace velmora
