/*
 * Pauses on the host's steady clock while input is still polled, and reads the date and time from
 * the host's local clock.
 */
#include "runtime/timing.h"

#include <algorithm>

#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/wait_rule.h"

namespace velmora {
void Delay(int ms) {
  PresentIfChanged();
  Host& host = ActiveHost();
  const std::int64_t end_ms = host.SteadyMs() + std::max(ms, 0);
  // The remaining time is taken anew after each poll, so one that returns early doesn't shorten
  // the pause. Undisturbed, 2500 ms is polled as 1000, 1000 and 500.
  for (std::int64_t now_ms = host.SteadyMs(); now_ms < end_ms; now_ms = host.SteadyMs()) {
    PollInput(static_cast<int>(std::min<std::int64_t>(end_ms - now_ms, kMaxWaitMs)));
  }
}

DosDate GetDate() {
  const LocalTime now = ActiveHost().Now();
  return {static_cast<std::uint16_t>(now.year), static_cast<std::uint16_t>(now.month),
          static_cast<std::uint16_t>(now.day), static_cast<std::uint16_t>(now.day_of_week)};
}

DosTime GetTime() {
  const LocalTime now = ActiveHost().Now();
  // Whole hundredths, rounded down: 987 ms gives 98.
  return {static_cast<std::uint16_t>(now.hour), static_cast<std::uint16_t>(now.minute),
          static_cast<std::uint16_t>(now.second), static_cast<std::uint16_t>(now.millisecond / 10)};
}

}  // namespace velmora
