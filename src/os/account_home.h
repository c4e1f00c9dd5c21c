#pragma once

#include <filesystem>

namespace velmora {

// The home folder the password database gives this process's user; empty when it
// gives none or one that is not absolute.
std::filesystem::path AccountHome();

}  // namespace velmora
