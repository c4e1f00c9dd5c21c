#pragma once

#include <SDL.h>

#include <optional>

#include "gfx/box.h"

namespace velmora {

// The window's X11 side, past SDL, which takes a size it asks for as the
// window's; all of it does nothing off X11.

// The window's inside as the server has it, in root coordinates; nullopt
// off X11 or when the server does not say.
std::optional<Box> InsideOf(SDL_Window* window);

// True when an EWMH window manager runs and lists the fullscreen state
// among those it keeps (_NET_SUPPORTED).
bool WindowManagerHasFullscreen(SDL_Window* window);
// Asks it to put the window in its fullscreen state or take it out of it.
void AskWindowManagerFullscreen(SDL_Window* window, bool fullscreen);

// Moves and resizes the window's inside to `wanted`. A window manager may
// take the place as its frame's (ICCCM's reference point), the inside then
// lower and to the right by the frame: Reached asks again, that much less.
class InsidePlacement {
 public:
  void Ask(SDL_Window* window, const Box& wanted, bool raise);
  // True once the inside is where it was asked to be (always off X11); asks
  // once more when only its place is off.
  bool Reached(SDL_Window* window);

 private:
  Box wanted_;
  Box asked_;
  bool corrected_ = false;
};

}  // namespace velmora
