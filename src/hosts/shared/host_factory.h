#pragma once

#include <memory>

#include "runtime/host.h"

namespace velmora {

// The host of this build for a person at the machine: its window, keyboard,
// clock and console. Made once per process; it owns the process's signal
// handling while it lives.
std::unique_ptr<Host> MakeDesktopHost();

}  // namespace velmora
