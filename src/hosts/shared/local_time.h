#pragma once

#include "platform/host.h"

namespace velmora {

// The local wall clock of a POSIX system, milliseconds included.
LocalTime PosixLocalTime();

}  // namespace velmora
