#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/posix_desktop/wake_sources.h"
#include "runtime/host.h"

namespace velmora {

// What the X11 and the SDL host do alike, their window system aside:
// - Break: Ctrl+Break, closing the window, SIGINT, SIGTERM and SIGHUP all
//   report a break, with or without a window, at once (WakeSources); a signal
//   ignored at start stays ignored, a second signal before the first was
//   taken ends the process the default way. Once the program has taken a
//   break, the teardown is bounded (break_watchdog.h) and the terminal's
//   settings come back even if it is cut short.
// - Waiting: as long as the program asks and no longer (the waiting rule of
//   runtime/host.h). The window's waits are the window system's
//   (WaitOnWindow); before the window, the console phase's pauses wait on the
//   wake sources alone and lend their time to the window's start
//   (UseConsolePause).
// - Time: CLOCK_MONOTONIC for pauses, the local wall clock to the millisecond.
// - Console: standard output, flushed at every write; cleared only when it is
//   a terminal, whose echo of control characters is off while the host lives.
// One host for the process: it owns the signal handlers.
class PosixDesktopHost : public Host {
 public:
  PosixDesktopHost(const PosixDesktopHost&) = delete;
  PosixDesktopHost& operator=(const PosixDesktopHost&) = delete;

  // The waiting rule's loop: the window's waits while it is shown, else the
  // wake sources' alone.
  void WaitEvents(int wait_ms, WaitFor reason, std::vector<InputEvent>& events) final;
  // CLOCK_MONOTONIC.
  std::int64_t SteadyMs() final;
  // CLOCK_REALTIME in the local time zone.
  LocalTime Now() final;
  // Standard output, flushed at once.
  void ConsoleWrite(std::string_view utf8) final;
  // Bounds the teardown, whose window system may wait on a display server
  // that is gone or stopped; the terminal's settings come back either way.
  void BreakEnding() final;
  // Clears standard output only where it is a terminal.
  void ConsoleClear() final;

 protected:
  PosixDesktopHost();
  ~PosixDesktopHost() override;

  // A break at the end of `events`, unless one is there already.
  static void AppendBreak(std::vector<InputEvent>& events);
  // `left_ms` (-1: no limit) cut to end at `at_ms` (a steady time), if any.
  static std::int64_t LeftUntil(std::int64_t left_ms, std::optional<std::int64_t> at_ms,
                                std::int64_t now_ms);

  WakeSources& Wake() { return wake_; }

 private:
  // True while graphics mode shows the window: waits then go to WaitOnWindow.
  virtual bool WindowShown() const = 0;
  // One wait of at most `left_ms` (-1: no limit) for the window's events and
  // the wake sources; appends what arrived. True when the wall clock was set
  // meanwhile. May return early with nothing.
  virtual bool WaitOnWindow(std::int64_t left_ms, std::vector<InputEvent>& events) = 0;
  // A console pause begins: what the window's start can do ahead, unseen.
  virtual void UseConsolePause() = 0;
  // A break of the window's own besides the wake sources (a lost display).
  virtual bool WindowLost() const { return false; }
  // Called after each look for a break that may have taken one.
  virtual void BreakLooked() {}

  // A break signal came (taken once) or the window was lost.
  bool BreakTaken();

  WakeSources wake_;
};

}  // namespace velmora
