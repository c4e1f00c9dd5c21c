#pragma once

#include "runtime/host.h"

namespace velmora {

// The local wall clock of a POSIX system, milliseconds included.
LocalTime PosixLocalTime();

}  // namespace velmora
