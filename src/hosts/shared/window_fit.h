#pragma once

#include "gfx/box.h"

namespace velmora {

// The frame the window manager puts around a window's inside.
struct WindowBorders {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The first window: the largest whole enlargement of the 640 × 480 frame
// (at least 1) whose window, `borders` included, fits `work_area`; the
// inside's place and size, the whole window centred in the work area.
// `fits` is false when not even scale 1 does: the window then belongs on the
// whole display, where nothing of the frame is cut off.
struct WindowPlacement {
  int scale = 1;
  Box inside;
  bool fits = true;
};
WindowPlacement FitWindow(const Box& work_area, const WindowBorders& borders);

}  // namespace velmora
