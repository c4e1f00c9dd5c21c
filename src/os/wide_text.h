#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8 as Windows' wide strings take it (Windows builds only: the console
// and the window both speak UTF-16 there).
std::wstring Widen(std::string_view utf8);

}  // namespace velmora
