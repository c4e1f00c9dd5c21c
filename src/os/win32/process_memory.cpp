#include "os/process_memory.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace velmora {

std::size_t PeakMemoryBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) return 0;
  return counters.PeakWorkingSetSize;
}

}  // namespace velmora
