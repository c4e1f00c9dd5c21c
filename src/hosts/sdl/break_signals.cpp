/*
 * Swaps in the break handler on construction and puts the saved actions back on destruction.
 */
#include "hosts/sdl/break_signals.h"

#include <cstddef>

namespace velmora {

BreakSignalHandlers::BreakSignalHandlers(void (*handler)(int)) {
  for (std::size_t i = 0; i < kBreakSignals.size(); ++i) {
    // A null new action only reads the current one, needed for the test below and the later
    // restore.
    sigaction(kBreakSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kBreakSignals[i], &action, nullptr);
  }
}

BreakSignalHandlers::~BreakSignalHandlers() {
  for (std::size_t i = 0; i < kBreakSignals.size(); ++i) {
    sigaction(kBreakSignals[i], &previous_[i], nullptr);
  }
}

}  // namespace velmora
