#include "hosts/shared/break_watchdog.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace velmora {

void ArmBreakWatchdog(void (*last_words)()) {
  static std::atomic<bool> armed{false};
  if (armed.exchange(true)) return;
  // A thread of its own: whatever holds the main thread cannot hold it.
  std::thread([last_words] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBreakBoundMs));
    if (last_words != nullptr) last_words();
    std::_Exit(255);
  }).detach();
}

}  // namespace velmora
