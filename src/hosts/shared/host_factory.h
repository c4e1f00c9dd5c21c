#pragma once

#include <memory>

#include "runtime/host.h"

namespace velmora {

// The host of this build for a person at the machine: the SDL or Win32
// window of a desktop build, the canvas of the page. Each host folder defines
// it; main and the tools that open a window call it and name no host type.
// Made once per process; it owns the process's signal handling while it
// lives.
std::unique_ptr<Host> MakeInteractiveHost();

}  // namespace velmora
