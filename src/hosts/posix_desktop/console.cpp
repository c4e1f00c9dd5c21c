/*
 * Console output, the clock and the no-display messages. Standard output goes through one flushing
 * write, which clearing the screen uses too.
 */
#include "hosts/posix_desktop/console.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace velmora {

void WriteConsole(std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void ClearConsole() {
  if (isatty(STDOUT_FILENO) == 0) return;
  WriteConsole("\x1b[H\x1b[2J");
}

std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole milliseconds, rounded down: 12 s and 345,678,901 ns give 12,345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void ReportNoDisplay(const char* reason) {
  std::fprintf(stderr, "velmora2: no display could be opened (%s)\n", reason);
}

const char* UnreachedDisplayText(char* reason, std::size_t size, const char* kind,
                                 const char* name) {
  std::snprintf(reason, size, "cannot connect to %s %s", kind, name);
  // The environment's value, not a line of ours: no control characters.
  for (char* character = reason; *character != '\0'; ++character) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and turn
    // into "?".
    if (static_cast<unsigned char>(*character) < 0x20 || *character == 0x7F) *character = '?';
  }
  return reason;
}

}  // namespace velmora
