/*
 * Keeps chars_ within kMaxLength: Append does nothing on a full text, and += takes only what still
 * fits, so 250 and 10 characters make 255.
 */
#include "text/text.h"

namespace velmora {

Text Text::Sub(std::size_t start, std::size_t count) const {
  if (start >= chars_.size()) return Text();
  return Text(std::string_view(chars_).substr(start, count));
}

void Text::Append(std::uint8_t code) {
  if (chars_.size() < kMaxLength) chars_.push_back(static_cast<char>(code));
}

void Text::RemoveLast() {
  if (!chars_.empty()) chars_.pop_back();
}

Text& Text::operator+=(const Text& tail) {
  chars_.append(tail.chars_, 0, kMaxLength - chars_.size());
  return *this;
}

}  // namespace velmora
