#pragma once

#include <SDL.h>

#include "hosts/shared/window_fit.h"

// Xlib's own, declared here so that its macros (None, Bool...) stay in the
// files that use Xlib.
typedef struct _XDisplay Display;  // NOLINT(modernize-use-using)

namespace velmora {

// An SDL window's X11 side; display null off X11.
struct XWindow {
  Display* display = nullptr;
  unsigned long window = 0;  // an X Window
};
XWindow XWindowOf(SDL_Window* window);

// The window's inside as the server has it, in root coordinates; all 0 when
// the server does not say.
DesktopRect InsideOf(const XWindow& x);

bool SameRect(const DesktopRect& a, const DesktopRect& b);

// Moves and resizes the window's inside to `wanted` past SDL, which then
// learns the size from the server like any other. A window manager may take
// the place as its frame's (ICCCM's reference point), the inside ending up
// lower and to the right by the frame: Correct asks again, that much less.
class InsidePlacement {
 public:
  void Ask(const XWindow& x, const DesktopRect& wanted, bool raise);
  // True once the inside is where it was asked to be; asks once more when
  // only its place is off.
  bool Reached(const XWindow& x);

 private:
  DesktopRect wanted_;
  DesktopRect asked_;
  bool corrected_ = false;
};

}  // namespace velmora
