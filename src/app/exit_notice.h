#pragma once

#include <string>

namespace velmora {

// The line a console that closes with the program shows after exit `code`,
// in Czech and English, ending in the request for a key: what went wrong,
// naming the current folder, where the configuration was looked for.
std::string ExitNotice(int code);

}  // namespace velmora
