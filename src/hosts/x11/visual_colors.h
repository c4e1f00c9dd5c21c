#pragma once

#include <X11/Xlib.h>

#include "gfx/scaler.h"

namespace velmora {

// The palette's colours as pixels of a visual with colour masks (true or
// direct colour), each channel's low bits dropped where its mask is narrower.
TargetColors VisualColors(const Visual* visual);

// True when the window's pixels can be drawn for `image`: 2 or 4 bytes a
// pixel, least significant byte first.
bool DrawableImage(const XImage* image);

}  // namespace velmora
