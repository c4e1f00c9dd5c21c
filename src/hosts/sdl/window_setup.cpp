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
#include "hosts/shared/app_icon.h"
#include "hosts/shared/window_fit.h"

namespace velmora {
namespace {

// Large enough for a task switcher, small enough for the window manager to
// shrink it cleanly to a title bar's size.
constexpr int kWindowIconSize = 64;

// How long a window manager may take to frame a new window.
constexpr Uint32 kFrameWaitMs = 500;

// True when an EWMH window manager runs on the window's X display: it frames
// new windows and says so in _NET_FRAME_EXTENTS. Other systems report their
// borders at once, or never.
bool FramedLater(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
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

// The borders once the window manager has told them; all 0 without one.
WindowBorders BordersOf(SDL_Window* window) {
  const bool wait = FramedLater(window);
  const Uint32 start = SDL_GetTicks();
  WindowBorders borders;
  for (;;) {
    const bool known = SDL_GetWindowBordersSize(window, &borders.top, &borders.left,
                                                &borders.bottom, &borders.right) == 0 &&
                       (borders.top | borders.left | borders.bottom | borders.right) != 0;
    if (known || !wait || SDL_GetTicks() - start >= kFrameWaitMs) return borders;
    // Events stay queued for the host; only the frame extents are wanted here.
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

DesktopRect UsableArea(int display) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_GetDisplayBounds(display, &usable);
  }
  return {usable.x, usable.y, usable.w, usable.h};
}

// Drawn once for the process, ahead of the window when the host can.
std::vector<std::uint32_t>& PreparedIcon() {
  static std::vector<std::uint32_t> pixels;
  return pixels;
}

}  // namespace

SDL_Window* CreateFittedWindow(const char* title, Uint32 flags) {
  const WindowPlacement first = FitWindow(UsableArea(0), {});
  SDL_Window* window = SDL_CreateWindow(title, first.inside.x, first.inside.y, first.inside.width,
                                        first.inside.height, flags);
  if (window == nullptr) return nullptr;
  const WindowBorders borders = BordersOf(window);
  if ((borders.top | borders.left | borders.bottom | borders.right) == 0) return window;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  const WindowPlacement fitted = FitWindow(UsableArea(display), borders);
  SDL_SetWindowSize(window, fitted.inside.width, fitted.inside.height);
  SDL_SetWindowPosition(window, fitted.inside.x, fitted.inside.y);
  return window;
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
