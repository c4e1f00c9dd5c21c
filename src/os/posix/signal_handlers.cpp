/*
 * Swaps in the handler signal by signal, saving each former action, and writes the saved ones back
 * on destruction.
 */
#include "os/signal_handlers.h"

namespace velmora {

SignalHandlers::SignalHandlers(std::span<const int> signals, void (*handler)(int), int flags) {
  for (const int signal_number : signals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    // Only signals that get the new handler are saved, so the destructor leaves the ignored ones
    // untouched.
    previous_.emplace_back(signal_number, previous);
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
  }
}

SignalHandlers::~SignalHandlers() {
  for (const auto& [signal_number, previous] : previous_)
    sigaction(signal_number, &previous, nullptr);
}

}  // namespace velmora
