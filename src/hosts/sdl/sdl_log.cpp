#include "hosts/sdl/sdl_log.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace velmora {
namespace {

void WriteSdlLog(void*, int, SDL_LogPriority, const char* message) {
#ifdef VELMORA_SDL_LOG
  std::fprintf(stderr, "velmora2: SDL: %s\n", message);
#else
  static_cast<void>(message);
#endif
}

bool Unset(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0';
}

}  // namespace

void RouteSdlLog() {
  SDL_LogSetOutputFunction(WriteSdlLog, nullptr);
#ifdef VELMORA_SDL_LOG
  SDL_LogSetAllPriority(SDL_LOG_PRIORITY_VERBOSE);
#endif
}

void ReportNoDisplay(const char* reason) {
  std::fprintf(stderr, "velmora2: no display could be opened (%s)\n", reason);
}

const char* MissingDisplayReason() {
  if (!Unset("SDL_VIDEODRIVER") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return nullptr;
  return "DISPLAY is not set";
}

}  // namespace velmora
