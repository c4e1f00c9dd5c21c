#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The program's string: at most 255 single-byte code page 437 characters.
// Everything that would make it longer is cut at the end, as the original
// length-prefixed strings did; equality compares length and codes.
class Text {
 public:
  static constexpr std::size_t kMaxLength = 255;

  Text() = default;
  Text(const char* chars) : Text(std::string_view(chars)) {}
  Text(std::string_view chars) : chars_(chars.substr(0, kMaxLength)) {}
  static Text Char(std::uint8_t code) {
    return Text(std::string_view(reinterpret_cast<const char*>(&code), 1));
  }

  std::size_t Length() const { return chars_.size(); }
  bool Empty() const { return chars_.empty(); }
  // 0-based; callers stay below Length().
  std::uint8_t operator[](std::size_t index) const {
    return static_cast<std::uint8_t>(chars_[index]);
  }
  void Set(std::size_t index, std::uint8_t code) { chars_[index] = static_cast<char>(code); }
  std::string_view View() const { return chars_; }

  // Characters from 0-based `start`, at most `count` of them; empty past the end.
  Text Sub(std::size_t start, std::size_t count = kMaxLength) const;
  void Append(std::uint8_t code);
  void RemoveLast();
  void Clear() { chars_.clear(); }

  Text& operator+=(const Text& tail);
  friend Text operator+(Text head, const Text& tail) { return head += tail; }
  friend bool operator==(const Text&, const Text&) = default;

 private:
  std::string chars_;
};

}  // namespace velmora
