#include "hosts/sdl/video_start.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/posix_desktop/held_stderr.h"
#include "hosts/sdl/sdl_log.h"

namespace velmora {
namespace {

bool IsVisibleDriver(const char* driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

}  // namespace

VideoStart::~VideoStart() {
  if (held_ >= 0) close(held_);
}

void VideoStart::BeginAhead() {
  if (tried_ahead_ || state_ != State::kIdle) return;
  tried_ahead_ = true;
  // What the libraries print while starting is told when the program opens
  // graphics mode, as if the start came then. A start that failed is tried
  // again at that point: the display may have come up since, and if not,
  // the failure is told in the same words and at the same point.
  held_ = StartHeldBack([this] {
    Begin();
    return state_ == State::kUp;
  });
  if (state_ != State::kUp) state_ = State::kIdle;
}

void VideoStart::Begin() {
  if (state_ != State::kIdle) return;
  state_ = State::kFailed;
  if (const char* reason = MissingDisplayReason()) {
    std::snprintf(failure_, sizeof failure_, "%s", reason);
    return;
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
    if (UnreachedDisplayReason(failure_) == nullptr) {
      std::snprintf(failure_, sizeof failure_, "no video: %s", SDL_GetError());
    }
    return;
  }
  if (!IsVisibleDriver(SDL_GetCurrentVideoDriver())) {
    if (UnreachedDisplayReason(failure_) == nullptr) {
      std::snprintf(failure_, sizeof failure_, "no display: video driver \"%s\" shows nothing",
                    SDL_GetCurrentVideoDriver());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  state_ = State::kUp;
}

const char* VideoStart::Ready() {
  TellHeldStderr(held_);
  Begin();
  if (state_ == State::kUp) return nullptr;
  state_ = State::kIdle;
  return failure_;
}

void VideoStart::End() {
  if (state_ == State::kUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state_ = State::kIdle;
}

}  // namespace velmora
