#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The line a console that closes with the program shows after exit `code`,
// in Czech and English, ending in the request for a key: what went wrong,
// naming `folder` (the current one) where the configuration was looked for.
std::string ExitNotice(int code, std::string_view folder);

}  // namespace velmora
