#include "os/process_memory.h"

#include <sys/resource.h>

namespace velmora {

std::size_t PeakMemoryBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  // Linux counts in kibibytes.
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

}  // namespace velmora
