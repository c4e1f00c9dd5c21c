#pragma once

#include <X11/Xlib.h>

#include <string>

#include "hosts/shared/window_fit.h"

namespace velmora {

// The host's window on the display's default screen, made in two steps so
// that the first can be taken ahead, unseen:
// - PrepareFittedWindow: a visual of true (or direct) colour, the default
//   one where it is, and the largest whole enlargement whose window, title
//   bar and borders included, fits the usable area of the screen
//   (FitWindow). Not mapped, and with no name, class or other property by
//   which a tool looking for the program's window would find it.
// - ShowFittedWindow: its title, class (the program's file name, as for
//   every X program), icon (_NET_WM_ICON), minimum size and the window
//   manager's close request (WM_DELETE_WINDOW) and ping; then mapped and
//   fitted. Window managers report their borders (_NET_FRAME_EXTENTS) only
//   once the window is shown, so it is made at the size that fits without
//   them and shrunk when the borders do not fit beside it. A window manager
//   that reports none (twm) is taken to draw the largest borders of common
//   ones (kAssumedBorders), and the inside placed through the server. Never
//   smaller than the frame. `fits` is false when not even scale 1 fits with
//   them: the window belongs on the whole screen then.
struct PreparedWindow {
  Window window = 0;         // 0: no visual of true colour
  Colormap colormap = None;  // the window's own, or None
  bool managed = false;      // a window manager ran when it was made
  Box usable;
  WindowPlacement first;
};
PreparedWindow PrepareFittedWindow(Display* display, long event_mask);

struct CreatedWindow {
  Window window = 0;
  Colormap colormap = None;
  int width = 0;
  int height = 0;
  bool fits = true;
};
CreatedWindow ShowFittedWindow(Display* display, const PreparedWindow& prepared, const char* title);

// Gives the window a new title, as the window manager and the task list show it.
void SetWindowTitle(Display* display, Window window, const std::string& utf8);

}  // namespace velmora
