#pragma once

#include <optional>
#include <string>

namespace velmora {

// What velmora2 prints for a first argument of --help or --version, which
// every program on the desktop answers; nullopt for anything else, which the
// program ignores as it always has.
std::optional<std::string> InfoArgumentText(int argc, const char* const* argv);

}  // namespace velmora
