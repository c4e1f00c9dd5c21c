#pragma once

#include <signal.h>

#include <array>

namespace velmora {

// The signals the program takes as a break: Ctrl+C (SIGINT), a supervisor's
// SIGTERM and the terminal closed (SIGHUP).
inline constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP};

// Installs `handler` for the break signals for the object's lifetime, except
// those ignored at start: under nohup or a launcher that ignores SIGINT the
// program stays immune, as it would be without handlers of its own.
class BreakSignalHandlers {
 public:
  explicit BreakSignalHandlers(void (*handler)(int));
  ~BreakSignalHandlers();
  BreakSignalHandlers(const BreakSignalHandlers&) = delete;
  BreakSignalHandlers& operator=(const BreakSignalHandlers&) = delete;

 private:
  std::array<struct sigaction, kBreakSignals.size()> previous_{};
};

}  // namespace velmora
