#pragma once

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace velmora {

// The ending signals a test relies on, at their default action for its
// lifetime: a shell starts a background job with SIGINT and SIGQUIT ignored,
// which the program rightly keeps, and a test of a break must not inherit that.
class DefaultSignals {
 public:
  explicit DefaultSignals(std::initializer_list<int> signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (const int signal_number : signals) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      struct sigaction previous {};
      sigaction(signal_number, &action, &previous);
      previous_.emplace_back(signal_number, previous);
    }
  }
  ~DefaultSignals() {
    for (const auto& [signal_number, previous] : previous_)
      sigaction(signal_number, &previous, nullptr);
  }
  DefaultSignals(const DefaultSignals&) = delete;
  DefaultSignals& operator=(const DefaultSignals&) = delete;

  // The same for a spawned child: its attributes then reset these signals.
  static void ForSpawn(posix_spawnattr_t& attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      sigaddset(&defaults, signal_number);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace velmora
#endif
