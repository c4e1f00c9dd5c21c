#pragma once

#include <cstddef>

namespace velmora {

// The most memory the process has held at once so far (resident set, or
// working set on Windows), in bytes; 0 when the system does not say. The
// benchmarks report it beside their times.
std::size_t PeakMemoryBytes();

}  // namespace velmora
