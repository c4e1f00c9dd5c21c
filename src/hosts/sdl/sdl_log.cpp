#include "hosts/sdl/sdl_log.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

const char* UnreachedDisplayReason(std::span<char> reason) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const auto chose = [driver](const char* name) {
    return driver == nullptr || *driver == '\0' || std::strcmp(driver, name) == 0;
  };
  int length = 0;
  if (!Unset("DISPLAY") && chose("x11")) {
    length = std::snprintf(reason.data(), reason.size(), "cannot connect to display %s",
                           std::getenv("DISPLAY"));
  } else if (!Unset("WAYLAND_DISPLAY") && chose("wayland")) {
    length = std::snprintf(reason.data(), reason.size(), "cannot connect to Wayland display %s",
                           std::getenv("WAYLAND_DISPLAY"));
  }
  if (length <= 0) return nullptr;
  // The environment's value, not a line of ours: no control characters.
  for (char& character : reason.first(std::strlen(reason.data()))) {
    if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F) character = '?';
  }
  return reason.data();
}

bool OnlyXDisplayNamed() {
  return !Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("SDL_VIDEODRIVER");
}

const char* MissingDisplayReason() {
  if (!Unset("SDL_VIDEODRIVER") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return nullptr;
  return "DISPLAY is not set";
}

}  // namespace velmora
