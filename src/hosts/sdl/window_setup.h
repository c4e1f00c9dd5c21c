#pragma once

#include <SDL.h>

namespace velmora {

// The window's first size and place: the largest whole enlargement whose
// window, title bar and borders included, fits the usable area of the display
// it opens on (see FitWindow). Window managers report their borders only once
// the window is shown, so the window is created at the size that fits
// without them and shrunk when the borders do not fit beside it. A window
// manager that reports none (twm) is taken to draw the largest borders of
// common ones (kAssumedBorders), and its inside placed through the server.
// Never smaller than the frame. `fits` is false when not even scale 1 fits
// with them: the window belongs on the whole display then.
struct FittedWindow {
  SDL_Window* window = nullptr;
  bool fits = true;
};
FittedWindow CreateFittedWindow(const char* title, Uint32 flags);

// Draws the icon's pixels, some 10 ms of anti-aliasing, so that a pause
// before the window can take that off its first frame.
void PrepareProgramIcon();

// Gives the window the program's icon (_NET_WM_ICON on X11).
void SetProgramIcon(SDL_Window* window);

// Has the kernel put memory under a new window surface before the first
// frame is drawn into it (PrefaultPages).
void PrefaultSurface(const SDL_Surface* surface);

}  // namespace velmora
