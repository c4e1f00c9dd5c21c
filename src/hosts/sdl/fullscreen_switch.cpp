#include "hosts/sdl/fullscreen_switch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace velmora {
namespace {

// A window manager that has not done a switch by then will not; the next
// one starts anyway.
constexpr std::int64_t kSwitchWaitMs = 500;

// The fullscreen state's atom when an EWMH window manager runs and lists it
// among the states it keeps, else None.
Atom FullscreenStateAtom(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return None;
  const Window root = DefaultRootWindow(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const bool running = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  if (!running) return None;
  data = nullptr;
  bool listed = false;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    listed = std::find(atoms, atoms + count, fullscreen) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  return listed ? fullscreen : None;
}

// Asks the window manager to add or remove the state (EWMH _NET_WM_STATE).
void AskWindowManager(const XWindow& x, Atom state, bool add) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = add ? 1 : 0;
  event.xclient.data.l[1] = static_cast<long>(state);
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
}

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
  const XWindow x = XWindowOf(window);
  under_way_ = true;
  give_up_ms_ = now_ms + kSwitchWaitMs;
  if (x.display == nullptr) {
    // Off X11 SDL's own switch, whose state SDL knows.
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    windowed_ = InsideOf(x);
    SDL_Rect display{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display);
    wanted_ = {display.x, display.y, display.w, display.h};
    // The way back is the way there.
    state_ = FullscreenStateAtom(x.display);
  } else {
    wanted_ = windowed_;
  }
  if (state_ != None) {
    AskWindowManager(x, state_, fullscreen_);
  } else {
    placement_.Ask(x, wanted_, fullscreen_);
  }
}

bool FullscreenSwitch::CameAbout(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr) return true;
  return state_ != None ? SameRect(InsideOf(x), wanted_) : placement_.Reached(x);
}

void FullscreenSwitch::Tick(SDL_Window* window, std::int64_t now_ms) {
  while (under_way_ && (CameAbout(window) || now_ms >= give_up_ms_)) {
    under_way_ = false;
    --pending_;
    if (pending_ > 0) Start(window, now_ms);
  }
}

}  // namespace velmora
