/*
 * Moves and measures an SDL window by talking to the X server directly. XWindowOf fetches the
 * handles, and the other calls hand them to Xlib as they are, so the display must be tested for
 * null first. A placement is one Ask followed by repeated Reached calls, which compare the
 * server's answer with the wish and correct the position at most once per Ask.
 */
#include "hosts/sdl/x_geometry.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace velmora {
namespace {

void MoveResize(const XWindow& x, const DesktopRect& rect) {
  XMoveResizeWindow(x.display, x.window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                    static_cast<unsigned>(rect.height));
}

}  // namespace

XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

DesktopRect InsideOf(const XWindow& x) {
  Window root = 0;
  Window child = 0;
  int x_in_parent = 0;
  int y_in_parent = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  DesktopRect inside;
  // The x and y given here are relative to the parent, which may be a window manager's frame;
  // translating the inside's corner 0,0 to the root gives the place on the screen.
  if (XGetGeometry(x.display, x.window, &root, &x_in_parent, &y_in_parent, &width, &height, &border,
                   &depth) == 0 ||
      XTranslateCoordinates(x.display, x.window, root, 0, 0, &inside.x, &inside.y, &child) == 0) {
    return {};
  }
  inside.width = static_cast<int>(width);
  inside.height = static_cast<int>(height);
  return inside;
}

bool SameRect(const DesktopRect& a, const DesktopRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void InsidePlacement::Ask(const XWindow& x, const DesktopRect& wanted, bool raise) {
  wanted_ = wanted;
  asked_ = wanted;
  corrected_ = false;
  MoveResize(x, asked_);
  if (raise) XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

bool InsidePlacement::Reached(const XWindow& x) {
  const DesktopRect inside = InsideOf(x);
  if (SameRect(inside, wanted_)) return true;
  if (!corrected_ && inside.width == wanted_.width && inside.height == wanted_.height) {
    // With x wanted at 100 and found at 104, the next request is 96. `wanted_` stays as it was, so
    // a later call still compares with the real goal.
    asked_.x += wanted_.x - inside.x;
    asked_.y += wanted_.y - inside.y;
    corrected_ = true;
    MoveResize(x, asked_);
    XFlush(x.display);
  }
  return false;
}

}  // namespace velmora
