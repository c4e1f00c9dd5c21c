#pragma once

#include <X11/Xlib.h>

#include "gfx/scaler.h"

namespace velmora {

// The palette's colours as pixels of a visual with colour masks (true or
// direct colour), each channel's low bits dropped where its mask is narrower.
TargetColors VisualColors(const Visual* visual);

// Reads the window's attributes; false unless they could be read and its
// visual has colour masks. A direct-colour visual's colour maps are the
// identity: its pixels are those of true colour then.
bool ReadMaskedVisual(Display* display, Window window, XWindowAttributes& attributes);

// True when the window's pixels can be drawn for `image`: 2 or 4 bytes a
// pixel, least significant byte first.
bool DrawableImage(const XImage* image);

}  // namespace velmora
