/*
 * Gives the user's Windows display language as an ISO 639 code such as "en", or an empty string on
 * failure.
 */
#include "os/ui_language.h"

#include <windows.h>

#include <array>

namespace velmora {

std::string UserInterfaceLanguage() {
  std::array<wchar_t, 16> code{};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  const int size =
      GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, code.data(), static_cast<int>(code.size()));
  std::string ascii;
  // `size` counts the closing null, so "en" gives 3; a failure gives 0.
  for (int i = 0; i + 1 < size; ++i) {
    const wchar_t c = code[static_cast<std::size_t>(i)];
    if (c >= 0x80) return {};
    ascii.push_back(static_cast<char>(c));
  }
  return ascii;
}

}  // namespace velmora
