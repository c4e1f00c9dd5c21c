#pragma once

#ifndef _WIN32
#include <string>

namespace velmora {

// A display name that no X server answers, here and now: a number of a high
// range whose socket, lock file and abstract socket are all absent, so a
// machine that runs X servers of its own (or another container's, seen only
// through its abstract socket) answers on none of them. `after` skips the
// numbers up to it, for a second name unlike the first.
std::string UnusedDisplay(int after = 0);

}  // namespace velmora
#endif
