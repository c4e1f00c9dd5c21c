/*
 * Looks up translations directly in the bytes of a compiled catalogue and evaluates its plural
 * rule. The constructor checks the header, both tables and every string once; Word, String and
 * Lookup depend on that and check no bounds themselves. Find and FindPlural both go through
 * Lookup's binary search, and FindPlural then uses PluralForm to pick one of the forms stored
 * together. The catalogue does not own the bytes, and the pointers it returns point into them, so
 * they must outlive both.
 */
#include "translation/mo_catalogue.h"

#include <cstdint>

namespace velmora {
namespace {

// Compared with a word read in little-endian order, so a catalogue written in big-endian order is
// refused.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderBytes = 28;

// A recursive-descent reader of the rule, evaluating as it goes; an error
// makes the whole rule give 0.
class PluralExpression {
 public:
  PluralExpression(std::string_view text, unsigned long n) : text_(text), n_(n) {}

  unsigned long Evaluate() {
    const unsigned long value = Conditional();
    Skip();
    // Text left over after a complete expression counts as an error as well, so "n 1" gives 0.
    return failed_ || at_ != text_.size() ? 0 : value;
  }

 private:
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // Moves at_ only on a match, apart from blanks. It compares prefixes, so where one operator
  // begins another the longer has to be tried first, as "<=" before "<".
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(at_).starts_with(token)) {
      at_ += token.size();
      return true;
    }
    return false;
  }

  // Each level calls the next tighter one, from here down to Unary. Both branches are always read,
  // since reading is what moves at_; a division by zero in the branch not chosen therefore fails
  // the rule too. For n = 3, "n==1 ? 0 : n>=2 && n<=4 ? 1 : 2" recurses after the first colon and
  // gives 1.
  unsigned long Conditional() {
    const unsigned long condition = Or();
    if (!Take("?")) return condition;
    const unsigned long yes = Conditional();
    if (!Take(":")) failed_ = true;
    const unsigned long no = Conditional();
    return condition != 0 ? yes : no;
  }
  unsigned long Or() {
    // In the loop the call stands left of the C++ operator so that it always runs.
    // Short-circuiting past it would leave the right operand unread in the text. And() does the
    // same.
    unsigned long value = And();
    while (Take("||")) value = (And() != 0) || (value != 0) ? 1 : 0;
    return value;
  }
  unsigned long And() {
    unsigned long value = Equality();
    while (Take("&&")) value = (Equality() != 0) && (value != 0) ? 1 : 0;
    return value;
  }
  unsigned long Equality() {
    unsigned long value = Relation();
    for (;;) {
      if (Take("==")) {
        value = value == Relation() ? 1 : 0;
      } else if (Take("!=")) {
        value = value != Relation() ? 1 : 0;
      } else {
        return value;
      }
    }
  }
  unsigned long Relation() {
    unsigned long value = Sum();
    for (;;) {
      if (Take("<=")) {
        value = value <= Sum() ? 1 : 0;
      } else if (Take(">=")) {
        value = value >= Sum() ? 1 : 0;
      } else if (Take("<")) {
        value = value < Sum() ? 1 : 0;
      } else if (Take(">")) {
        value = value > Sum() ? 1 : 0;
      } else {
        return value;
      }
    }
  }
  unsigned long Sum() {
    unsigned long value = Product();
    for (;;) {
      if (Take("+")) {
        value += Product();
      } else if (Take("-")) {
        value -= Product();
      } else {
        return value;
      }
    }
  }
  unsigned long Product() {
    unsigned long value = Unary();
    for (;;) {
      if (Take("*")) {
        value *= Unary();
      } else if (Take("/") || Take("%")) {
        // Take has just consumed one character, so the one before at_ tells which operator it was.
        const bool remainder = text_[at_ - 1] == '%';
        const unsigned long divisor = Unary();
        if (divisor == 0) {
          // The flag makes Evaluate return 0 whatever the outer levels compute from this value.
          failed_ = true;
          return 0;
        }
        value = remainder ? value % divisor : value / divisor;
      } else {
        return value;
      }
    }
  }
  unsigned long Unary() {
    if (Take("!")) return Unary() == 0 ? 1 : 0;
    if (Take("(")) {
      const unsigned long value = Conditional();
      if (!Take(")")) failed_ = true;
      return value;
    }
    if (Take("n")) return n_;
    Skip();
    if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') {
      failed_ = true;
      return 0;
    }
    unsigned long value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + static_cast<unsigned long>(text_[at_++] - '0');
    }
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  unsigned long n_;
  bool failed_ = false;
};

}  // namespace

unsigned long PluralForm(std::string_view rule, unsigned long n) {
  return PluralExpression(rule, n).Evaluate();
}

MoCatalogue::MoCatalogue(std::span<const unsigned char> bytes) : bytes_(bytes) {
  if (bytes_.size() < kHeaderBytes || Word(0) != kMagic) {
    bytes_ = {};
    return;
  }
  const std::uint32_t count = Word(8);
  originals_ = Word(12);
  translations_ = Word(16);
  // Every table entry and every string inside the bytes, or none is used.
  const auto table_fits = [&](std::uint32_t table) {
    // An entry is 8 bytes, a length and an offset. Dividing the remaining space instead of
    // multiplying count avoids an overflow with a huge count.
    return table <= bytes_.size() && (bytes_.size() - table) / 8 >= count;
  };
  if (!table_fits(originals_) || !table_fits(translations_)) {
    bytes_ = {};
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    for (const std::uint32_t table : {originals_, translations_}) {
      const std::uint32_t length = Word(table + 8 * std::size_t{i});
      const std::uint32_t offset = Word(table + 8 * std::size_t{i} + 4);
      // Demands one byte beyond the string for its NUL, which lets Find return a plain C string.
      // Offset 100 with length 5 needs 106 bytes; with 105 the difference is 5 and the catalogue
      // is refused.
      if (offset > bytes_.size() || bytes_.size() - offset <= length ||
          bytes_[offset + length] != 0) {
        bytes_ = {};
        return;
      }
    }
  }
  // Set only after all checks. Until then it is 0, so Lookup on a refused catalogue searches
  // nothing and never touches the bytes.
  count_ = count;
  // The entry with the empty key holds the catalogue's header. In "nplurals=2; plural=(n != 1);"
  // the search passes over "nplurals=", where an s precedes the equals sign, and the rule becomes
  // "(n != 1)". Without a rule PluralForm gives 0, the first form.
  const std::string_view header = Lookup("");
  const std::size_t plural = header.find("plural=");
  if (plural != std::string_view::npos) {
    const std::string_view rest = header.substr(plural + 7);
    plural_rule_ = rest.substr(0, rest.find_first_of(";\n"));
  }
}

std::uint32_t MoCatalogue::Word(std::size_t offset) const {
  return static_cast<std::uint32_t>(bytes_[offset]) |
         static_cast<std::uint32_t>(bytes_[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes_[offset + 2]) << 16 |
         static_cast<std::uint32_t>(bytes_[offset + 3]) << 24;
}

std::string_view MoCatalogue::String(std::size_t table, std::uint32_t index) const {
  const std::uint32_t length = Word(table + 8 * std::size_t{index});
  const std::uint32_t offset = Word(table + 8 * std::size_t{index} + 4);
  return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
}

std::string_view MoCatalogue::Lookup(std::string_view key) const {
  // msgfmt sorts the originals by their bytes.
  std::uint32_t low = 0;
  std::uint32_t high = count_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::string_view original = String(originals_, middle);
    if (original == key) return String(translations_, middle);
    if (original < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {};
}

const char* MoCatalogue::Find(std::string_view message) const {
  // The empty key would find the header, which is no translation.
  if (message.empty()) return nullptr;
  const std::string_view found = Lookup(message);
  return found.empty() ? nullptr : found.data();
}

const char* MoCatalogue::FindPlural(std::string_view one, std::string_view many,
                                    unsigned long count) const {
  // A plural entry's key is both forms joined by a NUL, so the key is built as a std::string with
  // its full length and not as a C string.
  std::string key(one);
  key += '\0';
  key += many;
  std::string_view forms = Lookup(key);
  if (forms.empty()) return nullptr;
  // The forms are back to back, each ending in a NUL (the last one's is the
  // string's own).
  for (unsigned long form = PluralForm(plural_rule_, count); form > 0; --form) {
    const std::size_t end = forms.find('\0');
    // The rule asked for more forms than the entry holds. With "a", NUL, "b", form 1 drops two
    // bytes and gives "b", while form 2 finds no further NUL.
    if (end == std::string_view::npos) return nullptr;
    forms.remove_prefix(end + 1);
  }
  return forms.data();
}

}  // namespace velmora
