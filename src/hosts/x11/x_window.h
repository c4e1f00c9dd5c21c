#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "gfx/box.h"

namespace velmora {

// The host's window on its display.
struct XWindowRef {
  Display* display = nullptr;
  Window window = 0;
};

// The window's inside as the server has it, in root coordinates; nullopt
// when the server does not say.
std::optional<Box> InsideOf(const XWindowRef& x);

// The whole screen the window is on, in root coordinates.
Box ScreenBox(const XWindowRef& x);

// True when an EWMH window manager runs: one that frames new windows and
// says so in _NET_FRAME_EXTENTS.
bool EwmhWindowManagerRuns(Display* display);
// True when a window manager of any kind runs on the display.
bool WindowManagerRuns(Display* display);

// True when an EWMH window manager runs and lists the fullscreen state
// among those it keeps (_NET_SUPPORTED).
bool WindowManagerHasFullscreen(Display* display);
// Asks it to put the window in its fullscreen state or take it out of it.
void AskWindowManagerFullscreen(const XWindowRef& x, bool fullscreen);

// Moves and resizes the window's inside to `wanted`. A window manager may
// take the place as its frame's (ICCCM's reference point), the inside then
// lower and to the right by the frame: Reached asks again, that much less.
class InsidePlacement {
 public:
  void Ask(const XWindowRef& x, const Box& wanted, bool raise);
  // True once the inside is where it was asked to be; asks once more when
  // only its place is off.
  bool Reached(const XWindowRef& x);

 private:
  Box wanted_;
  Box asked_;
  bool corrected_ = false;
};

}  // namespace velmora
