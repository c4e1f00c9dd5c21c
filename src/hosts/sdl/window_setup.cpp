#include "hosts/sdl/window_setup.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/sdl/page_prefault.h"
#include "hosts/sdl/x_window.h"
#include "hosts/shared/app_icon.h"
#include "hosts/shared/window_fit.h"

namespace velmora {
namespace {

// Large enough for a task switcher, small enough for the window manager to
// shrink it cleanly to a title bar's size.
constexpr int kWindowIconSize = 64;

// How long a window manager may take to frame a new window.
constexpr Uint32 kFrameWaitMs = 500;

// A title bar of 30 pixels and borders of 5: the largest of common window
// managers', assumed where one runs without saying (twm sets no
// _NET_FRAME_EXTENTS).
constexpr WindowBorders kAssumedBorders{5, 30, 5, 5};

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// True when a window manager of any kind runs on the X display: it alone
// selects redirection of the root window's children.
bool WindowManagerRuns(Display* display) {
  XWindowAttributes root{};
  return XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
         (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// True when an EWMH window manager runs on the window's X display: it frames
// new windows and says so in _NET_FRAME_EXTENTS. Other systems report their
// borders at once, or never.
bool FramedLater(Display* display) {
  if (display == nullptr) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &left, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

bool Known(const WindowBorders& borders) {
  return (borders.top | borders.left | borders.bottom | borders.right) != 0;
}

struct Frame {
  WindowBorders borders;
  bool assumed = false;
};

// The borders once the window manager has told them, kAssumedBorders when
// one runs without telling; all 0 without one.
Frame FrameOf(SDL_Window* window) {
  Display* display = XDisplayOf(window);
  const bool wait = FramedLater(display);
  const Uint32 start = SDL_GetTicks();
  WindowBorders borders;
  for (;;) {
    const bool known = SDL_GetWindowBordersSize(window, &borders.top, &borders.left,
                                                &borders.bottom, &borders.right) == 0 &&
                       Known(borders);
    if (known) return {borders};
    if (!wait || SDL_GetTicks() - start >= kFrameWaitMs) {
      if (display != nullptr && WindowManagerRuns(display)) return {kAssumedBorders, true};
      return {borders};
    }
    // Events stay queued for the host; only the frame extents are wanted here.
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

// Where the window manager said nothing of its frame, SDL cannot know where
// the inside ends up; the server can.
void PlaceInside(SDL_Window* window, const Box& inside) {
  InsidePlacement placement;
  placement.Ask(window, inside, false);
  const Uint32 start = SDL_GetTicks();
  while (!placement.Reached(window) && SDL_GetTicks() - start < kFrameWaitMs) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

Box UsableArea(int display) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_GetDisplayBounds(display, &usable);
  }
  return Box::OfSize(usable.x, usable.y, usable.w, usable.h);
}

// Drawn once for the process, ahead of the window when the host can.
std::vector<std::uint32_t>& PreparedIcon() {
  static std::vector<std::uint32_t> pixels;
  return pixels;
}

}  // namespace

FittedWindow CreateFittedWindow(const char* title, Uint32 flags) {
  const WindowPlacement first = FitWindow(UsableArea(0), {});
  SDL_Window* window = SDL_CreateWindow(title, first.inside.x1, first.inside.y1,
                                        first.inside.Width(), first.inside.Height(), flags);
  if (window == nullptr) return {};
  // Before the window is placed: SDL moves it again to set the hints, by a
  // place it takes for the frame's, which a window manager that reports no
  // frame would shift.
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  const Frame frame = FrameOf(window);
  if (!Known(frame.borders)) return {window, first.fits};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  const WindowPlacement fitted = FitWindow(UsableArea(display), frame.borders);
  if (frame.assumed) {
    PlaceInside(window, fitted.inside);
  } else {
    SDL_SetWindowSize(window, fitted.inside.Width(), fitted.inside.Height());
    SDL_SetWindowPosition(window, fitted.inside.x1, fitted.inside.y1);
  }
  return {window, fitted.fits};
}

void PrepareProgramIcon() {
  std::vector<std::uint32_t>& pixels = PreparedIcon();
  if (pixels.empty()) pixels = IconPixels(kWindowIconSize);
}

void SetProgramIcon(SDL_Window* window) {
  PrepareProgramIcon();
  std::vector<std::uint32_t>& pixels = PreparedIcon();
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                         kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void PrefaultSurface(const SDL_Surface* surface) {
  PrefaultPages(surface->pixels, static_cast<std::size_t>(surface->pitch) * surface->h);
}

}  // namespace velmora
