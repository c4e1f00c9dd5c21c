/*
 * Opens the SDL window at a size fitted to its display and prepares what goes with it, the icon
 * and the memory of its surface. The fit can run twice, because borders can be asked for only once
 * a window exists: first on display 0 without borders, then on the display the window landed on,
 * with them. When SDL does not know the borders, the first fit stands.
 */
#include "hosts/sdl/window_setup.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/posix_desktop/page_prefault.h"
#include "hosts/posix_desktop/window_icon.h"
#include "hosts/shared/window_fit.h"

namespace velmora {
namespace {

// All four sides at zero count as not reported; one nonzero side is enough.
bool Known(const WindowBorders& borders) {
  return (borders.top | borders.left | borders.bottom | borders.right) != 0;
}

// Falls back to the display's full bounds when SDL cannot tell the usable part.
Box UsableArea(int display) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_GetDisplayBounds(display, &usable);
  }
  return Box::OfSize(usable.x, usable.y, usable.w, usable.h);
}

}  // namespace

FittedWindow CreateFittedWindow(const char* title, Uint32 flags) {
  const WindowPlacement first = FitWindow(UsableArea(0), {});
  SDL_Window* window = SDL_CreateWindow(title, first.inside.x1, first.inside.y1,
                                        first.inside.Width(), first.inside.Height(), flags);
  // A failed creation reaches the caller as a null window, with `fits` at its default of true.
  if (window == nullptr) return {};
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  WindowBorders borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0 ||
      !Known(borders)) {
    return {window, first.fits};
  }
  // SDL returns a negative index on failure; display 0 stands in for it.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  const WindowPlacement fitted = FitWindow(UsableArea(display), borders);
  SDL_SetWindowSize(window, fitted.inside.Width(), fitted.inside.Height());
  SDL_SetWindowPosition(window, fitted.inside.x1, fitted.inside.y1);
  return {window, fitted.fits};
}

void SetProgramIcon(SDL_Window* window) {
  // SDL copies the pixels, which it takes as writable.
  std::vector<std::uint32_t> pixels = WindowIconPixels();
  // The surface borrows the vector's memory, so `pixels` must outlive it; SDL_FreeSurface leaves
  // that memory to the vector.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                         kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void PrefaultSurface(const SDL_Surface* surface) {
  // The pitch counts a row's padding too; it is widened first so that the product is not computed
  // in int.
  PrefaultPages(surface->pixels, static_cast<std::size_t>(surface->pitch) * surface->h);
}

}  // namespace velmora
