/*
 * Converts UTF-8 to UTF-16 in two calls, the first just measuring; empty input returns early
 * because MultiByteToWideChar rejects a length of zero.
 */
#include "os/wide_text.h"

#include <windows.h>

namespace velmora {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

}  // namespace velmora
