/*
 * Runs the desktop hosts' shared waiting loop and hands time, console and terminal work to
 * helpers. WaitEvents looks for a break, sleeps on the window or, with none shown, on the wake
 * sources, then looks again, until an event, a set clock or the deadline ends it. LeftUntil cuts a
 * sleep short for timed work.
 */
#include "hosts/posix_desktop/posix_desktop_host.h"

#include <algorithm>

#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/terminal_echo.h"
#include "hosts/shared/break_watchdog.h"
#include "hosts/shared/local_time.h"
#include "runtime/wait_rule.h"

namespace velmora {

PosixDesktopHost::PosixDesktopHost() {
  QuietControlEcho();
}

PosixDesktopHost::~PosixDesktopHost() {
  RestoreTerminal();
}

void PosixDesktopHost::AppendBreak(std::vector<InputEvent>& events) {
  if (events.empty() || events.back().kind != InputEvent::Kind::kBreak) {
    events.push_back({InputEvent::Kind::kBreak, {}});
  }
}

std::int64_t PosixDesktopHost::LeftUntil(std::int64_t left_ms, std::optional<std::int64_t> at_ms,
                                         std::int64_t now_ms) {
  if (!at_ms) return left_ms;
  // With 500 left, a time of 1200 and now 1000 give 200; a time already past gives 0, so the wait
  // only polls.
  const std::int64_t until = std::max<std::int64_t>(*at_ms - now_ms, 0);
  return left_ms < 0 ? until : std::min(left_ms, until);
}

bool PosixDesktopHost::BreakTaken() {
  return WakeSources::TakeBreak() || WindowLost();
}

void PosixDesktopHost::WaitEvents(int wait_ms, WaitFor, std::vector<InputEvent>& events) {
  const std::size_t first = events.size();
  const bool until_input = wait_ms < 0;
  const std::int64_t deadline = SteadyMs() + std::clamp(wait_ms, 0, kMaxWaitMs);
  // What is left of the wait, or -1 without a deadline.
  const auto left_ms = [&] {
    return until_input ? std::int64_t{-1} : std::max<std::int64_t>(deadline - SteadyMs(), 0);
  };
  // The deadline is checked at the end of a round, so a wait of 0 still polls once.
  for (;;) {
    if (BreakTaken()) {
      AppendBreak(events);
      return;
    }
    bool clock_set = false;
    if (WindowShown()) {
      clock_set = WaitOnWindow(left_ms(), events);
    } else {
      UseConsolePause();
      // left_ms() is read after UseConsolePause, so time spent there comes off the pause.
      clock_set = wake_.Wait(-1, static_cast<int>(left_ms())).clock_set;
    }
    if (BreakTaken()) AppendBreak(events);
    BreakLooked();
    // A set clock moves the caller's deadline (the next whole second).
    if (events.size() > first || clock_set || (!until_input && SteadyMs() >= deadline)) return;
  }
}

std::int64_t PosixDesktopHost::SteadyMs() {
  return MonotonicMs();
}

LocalTime PosixDesktopHost::Now() {
  return PosixLocalTime();
}

void PosixDesktopHost::ConsoleWrite(std::string_view utf8) {
  WriteConsole(utf8);
}

void PosixDesktopHost::BreakEnding() {
  ArmBreakWatchdog(RestoreTerminal);
}

void PosixDesktopHost::ConsoleClear() {
  ClearConsole();
}

}  // namespace velmora
