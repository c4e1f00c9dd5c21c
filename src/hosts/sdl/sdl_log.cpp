/*
 * Decides where SDL's log goes and words the reason a display cannot be used, from DISPLAY,
 * WAYLAND_DISPLAY and SDL_VIDEODRIVER. A variable set to an empty string counts as unset
 * throughout.
 */
#include "hosts/sdl/sdl_log.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/posix_desktop/console.h"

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

const char* UnreachedDisplayReason(std::span<char> reason) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // With both displays set and no driver named, the X display is reported, as it is tested first;
  // SDL_VIDEODRIVER=wayland skips it and reports the Wayland one.
  const auto chose = [driver](const char* name) {
    return driver == nullptr || *driver == '\0' || std::strcmp(driver, name) == 0;
  };
  if (!Unset("DISPLAY") && chose("x11")) {
    return UnreachedDisplayText(reason.data(), reason.size(), "display", std::getenv("DISPLAY"));
  }
  if (!Unset("WAYLAND_DISPLAY") && chose("wayland")) {
    return UnreachedDisplayText(reason.data(), reason.size(), "Wayland display",
                                std::getenv("WAYLAND_DISPLAY"));
  }
  return nullptr;
}

bool OnlyXDisplayNamed() {
  return !Unset("DISPLAY") && Unset("WAYLAND_DISPLAY") && Unset("SDL_VIDEODRIVER");
}

const char* MissingDisplayReason() {
  // Any one of the three is enough to let SDL try.
  if (!Unset("SDL_VIDEODRIVER") || !Unset("DISPLAY") || !Unset("WAYLAND_DISPLAY")) return nullptr;
  return "DISPLAY is not set";
}

}  // namespace velmora
