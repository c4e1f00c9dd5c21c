#pragma once

namespace velmora {

// A taken break ends the process with exit code 255 at once. The host's
// teardown after it may wait on a display server that is gone or stopped, or
// on a library's own loop; so from the moment the program takes a break
// (Host::BreakEnding), this bound holds whatever the teardown does.
inline constexpr int kBreakBoundMs = 1500;

// Starts the bound (once; later calls do nothing); for the program's break
// only, never in a test process that goes on: if the process is still
// alive kBreakBoundMs later, `last_words` (may be null; it must not wait on
// anything) runs and the process ends with 255 without further teardown.
void ArmBreakWatchdog(void (*last_words)() = nullptr);

}  // namespace velmora
