#pragma once

namespace velmora {

// A rectangle on the desktop, in its pixels.
struct DesktopRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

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
  DesktopRect inside;
  bool fits = true;
};
WindowPlacement FitWindow(const DesktopRect& work_area, const WindowBorders& borders);

}  // namespace velmora
