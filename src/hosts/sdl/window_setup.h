#pragma once

#include <SDL.h>

namespace velmora {

// The window's first size and place: the largest whole enlargement whose
// window, title bar and borders included, fits the usable area of the display
// it opens on (see FitWindow), with the borders SDL knows once the window is
// made (none where the display reports them later or never). Never smaller
// than the frame. `fits` is false when not even scale 1 fits with them: the
// window belongs on the whole display then.
struct FittedWindow {
  SDL_Window* window = nullptr;
  bool fits = true;
};
FittedWindow CreateFittedWindow(const char* title, Uint32 flags);

// Gives the window the program's icon.
void SetProgramIcon(SDL_Window* window);

// Has the kernel put memory under a new window surface before the first
// frame is drawn into it (PrefaultPages).
void PrefaultSurface(const SDL_Surface* surface);

}  // namespace velmora
