#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The desktop hosts' console and clock: standard output, flushed at every
// write, cleared only when it is a terminal; pauses on CLOCK_MONOTONIC.
void WriteConsole(std::string_view utf8);
void ClearConsole();
std::int64_t MonotonicMs();

// The one line a user sees when no window can be opened, on standard error:
// "velmora2: no display could be opened (REASON)".
void ReportNoDisplay(const char* reason);

// Writes into `reason` "cannot connect to KIND NAME" (KIND "display" for an
// X display) with NAME as the environment gave it, every control character
// in it made "?"; returns `reason`.
const char* UnreachedDisplayText(char* reason, std::size_t size, const char* kind,
                                 const char* name);

}  // namespace velmora
