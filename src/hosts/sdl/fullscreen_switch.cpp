/*
 * Works off fullscreen toggles one at a time. Ask counts a request and starts it if none is under
 * way; Tick ends the running one and starts the next. Start picks the route, through SDL, the
 * window manager or direct placement, and CameAbout checks the result by that same route.
 */
#include "hosts/sdl/fullscreen_switch.h"

#include <algorithm>

namespace velmora {
namespace {

// A window manager that has not done a switch by then will not; the next
// one starts anyway.
constexpr std::int64_t kSwitchWaitMs = 500;

}  // namespace

void FullscreenSwitch::Ask(SDL_Window* window, std::int64_t now_ms) {
  ++pending_;
  if (!under_way_) Start(window, now_ms);
}

void FullscreenSwitch::Reset() {
  *this = FullscreenSwitch{};
}

std::optional<std::int64_t> FullscreenSwitch::NextTickMs() const {
  return under_way_ ? std::optional<std::int64_t>(give_up_ms_) : std::nullopt;
}

void FullscreenSwitch::Start(SDL_Window* window, std::int64_t now_ms) {
  under_way_ = true;
  give_up_ms_ = now_ms + kSwitchWaitMs;
  const std::optional<Box> inside = InsideOf(window);
  by_sdl_ = !inside;
  if (by_sdl_) {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // This records what was asked for, not what was seen, so the next toggle reverses even a switch
  // that timed out.
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    windowed_ = *inside;
    SDL_Rect display{};
    // SDL reports a failed lookup as a negative index; display 0 stands in then.
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display);
    wanted_ = Box::OfSize(display.x, display.y, display.w, display.h);
    by_window_manager_ = WindowManagerHasFullscreen(window);
  } else {
    wanted_ = windowed_;
  }
  if (by_window_manager_) {
    AskWindowManagerFullscreen(window, fullscreen_);
  } else {
    placement_.Ask(window, wanted_, fullscreen_);
  }
}

bool FullscreenSwitch::CameAbout(SDL_Window* window) {
  if (by_sdl_) return true;
  if (!by_window_manager_) return placement_.Reached(window);
  const std::optional<Box> inside = InsideOf(window);
  return !inside || *inside == wanted_;
}

void FullscreenSwitch::Tick(SDL_Window* window, std::int64_t now_ms) {
  // A switch just started may have come about already, as SDL's own count at once: three pending
  // ones finish in a single Tick.
  while (under_way_ && (CameAbout(window) || now_ms >= give_up_ms_)) {
    under_way_ = false;
    --pending_;
    if (pending_ > 0) Start(window, now_ms);
  }
}

}  // namespace velmora
