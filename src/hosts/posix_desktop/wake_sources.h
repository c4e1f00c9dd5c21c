#pragma once

#include <optional>

#include "os/signal_handlers.h"

namespace velmora {

// What may end a wait of the desktop host besides the window's connection:
// the break signals (break_signals.h) and the wall clock being set. Both are file
// descriptors, so one poll() sees them at once, without slices. A second
// signal before the first was taken ends the process the default way, so a
// stuck program still stops. One instance for the process: it owns the
// signal handlers while it lives.
class WakeSources {
 public:
  WakeSources();
  ~WakeSources();
  WakeSources(const WakeSources&) = delete;
  WakeSources& operator=(const WakeSources&) = delete;

  struct Woken {
    bool fd_ready = false;   // the extra descriptor is readable
    bool clock_set = false;  // the wall clock jumped; deadlines need taking again
  };
  // Waits at most `timeout_ms` (negative: no limit) for `extra_fd` (-1:
  // none), a signal or a clock change. A signal is not taken here: ask TakeBreak.
  Woken Wait(int extra_fd, int timeout_ms);

  // True once for each signal that came. A signal is the process's, noted
  // by its handler, whichever wake sources wait for it.
  static bool TakeBreak();

 private:
  void ArmClockWatch();

  std::optional<SignalHandlers> break_signals_;
  int clock_fd_ = -1;
};

}  // namespace velmora
