#pragma once

#include <signal.h>

#include <span>
#include <utility>
#include <vector>

namespace velmora {

// Installs one handler for `signals` for the object's lifetime and puts the
// previous dispositions back at its end, leaving alone those ignored at
// start: a process started under nohup, or by a launcher that ignores
// SIGINT, stays immune as it would be without handlers of its own.
class SignalHandlers {
 public:
  SignalHandlers(std::span<const int> signals, void (*handler)(int), int flags = 0);
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace velmora
