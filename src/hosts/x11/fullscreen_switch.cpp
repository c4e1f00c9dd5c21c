#include "hosts/x11/fullscreen_switch.h"

namespace velmora {
namespace {

// A window manager that has not done a switch by then will not; the next
// one starts anyway.
constexpr std::int64_t kSwitchWaitMs = 500;

}  // namespace

void FullscreenSwitch::Ask(const XWindowRef& x, std::int64_t now_ms) {
  ++pending_;
  if (!under_way_) Start(x, now_ms);
}

void FullscreenSwitch::Reset() {
  *this = FullscreenSwitch{};
}

std::optional<std::int64_t> FullscreenSwitch::NextTickMs() const {
  return under_way_ ? std::optional<std::int64_t>(give_up_ms_) : std::nullopt;
}

void FullscreenSwitch::Start(const XWindowRef& x, std::int64_t now_ms) {
  under_way_ = true;
  give_up_ms_ = now_ms + kSwitchWaitMs;
  const std::optional<Box> inside = InsideOf(x);
  if (!inside) return;  // the window is going: nothing to wait for
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    windowed_ = *inside;
    wanted_ = ScreenBox(x);
    by_window_manager_ = WindowManagerHasFullscreen(x.display);
  } else {
    wanted_ = windowed_;
  }
  if (by_window_manager_) {
    AskWindowManagerFullscreen(x, fullscreen_);
  } else {
    placement_.Ask(x, wanted_, fullscreen_);
  }
}

bool FullscreenSwitch::CameAbout(const XWindowRef& x) {
  if (!by_window_manager_) return placement_.Reached(x);
  const std::optional<Box> inside = InsideOf(x);
  return !inside || *inside == wanted_;
}

void FullscreenSwitch::Tick(const XWindowRef& x, std::int64_t now_ms) {
  while (under_way_ && (CameAbout(x) || now_ms >= give_up_ms_)) {
    under_way_ = false;
    --pending_;
    if (pending_ > 0) Start(x, now_ms);
  }
}

}  // namespace velmora
