#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// The tools' messages in the user's language (LC_MESSAGES, LANGUAGE), from
// the catalogue "velmora2": locale/ beside the program (a build tree), else
// ../share/locale from it (an installation, wherever it was unpacked). On
// Windows the catalogues are built into the tools and the user's interface
// language (GetUserDefaultUILanguage) chooses.
// Called once at the start of a tool's main; velmora2 itself never calls it.
void StartTranslation();

// `message` in the user's language, or `message` itself.
const char* Tr(const char* message);

// Marks a message for the catalogue where it is kept in a constant and
// translated by Tr later.
constexpr const char* TrLater(const char* message) {
  return message;
}

// The form of a message for `count` (the language's plural rules).
const char* TrCount(const char* one, const char* many, unsigned long count);

// `pattern` with {1}, {2}, ... replaced by the values, so that a translation
// may put them in its own order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace velmora
