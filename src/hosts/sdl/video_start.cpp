#include "hosts/sdl/video_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/sdl/sdl_log.h"

namespace velmora {
namespace {

bool IsVisibleDriver(const char* driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

}  // namespace

bool VideoStart::Start(std::span<char> failure) {
  if (const char* reason = MissingDisplayReason()) {
    std::snprintf(failure.data(), failure.size(), "%s", reason);
    return false;
  }
  // SDL opens the session bus with every subsystem, for screensaver
  // inhibition and input methods. Without an address libdbus spawns a
  // helper to look for a bus (2-6 ms); a session without an address has no
  // input method on a bus to find, and the screensaver is allowed anyway.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A program that waits for keys for hours should not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // With only an X display named, an unreachable one is the whole story:
  // the other drivers SDL would try next print complaints of their own
  // (libwayland's about XDG_RUNTIME_DIR) or show nothing.
  if (OnlyXDisplayNamed()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (UnreachedDisplayReason(failure) == nullptr) {
      std::snprintf(failure.data(), failure.size(), "no video: %s", SDL_GetError());
    }
    return false;
  }
  if (!IsVisibleDriver(SDL_GetCurrentVideoDriver())) {
    if (UnreachedDisplayReason(failure) == nullptr) {
      std::snprintf(failure.data(), failure.size(), "no display: video driver \"%s\" shows nothing",
                    SDL_GetCurrentVideoDriver());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void VideoStart::Stop() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace velmora
