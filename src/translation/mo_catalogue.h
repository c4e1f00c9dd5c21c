#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// A compiled message catalogue (the .mo format) read in place, for systems
// without gettext: the tools carry theirs inside on Windows.
class MoCatalogue {
 public:
  MoCatalogue() = default;
  // Bytes that are not a whole catalogue give one that translates nothing.
  explicit MoCatalogue(std::span<const unsigned char> bytes);

  // The translation of `message`, or nullptr.
  const char* Find(std::string_view message) const;
  // The form for `count` of the message whose forms are `one` and `many`,
  // chosen by the catalogue's Plural-Forms rule, or nullptr.
  const char* FindPlural(std::string_view one, std::string_view many, unsigned long count) const;

 private:
  // The translation's bytes of the entry whose key is `key`.
  std::string_view Lookup(std::string_view key) const;
  std::uint32_t Word(std::size_t offset) const;
  std::string_view String(std::size_t table, std::uint32_t index) const;

  std::span<const unsigned char> bytes_;
  std::uint32_t count_ = 0;
  std::uint32_t originals_ = 0;
  std::uint32_t translations_ = 0;
  std::string plural_rule_;
};

// The number of the plural form `rule` (a Plural-Forms "plural=" C expression
// of n: ?: || && == != < <= > >= + - * / % ! and parentheses) gives for `n`;
// 0 when the rule cannot be read.
unsigned long PluralForm(std::string_view rule, unsigned long n);

}  // namespace velmora
