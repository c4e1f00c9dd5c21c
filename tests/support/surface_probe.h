#pragma once

#include <cstdint>

#include "gfx/framebuffer.h"

namespace velmora {

// The smallest box around every pixel whose index is not `background`.
Box BoundsOfPixelsOtherThan(const Framebuffer& frame, std::uint8_t background);

// True when every pixel of the box, corners included, has `color`.
bool AllPixelsAre(const Framebuffer& frame, int x1, int y1, int x2, int y2, std::uint8_t color);

// Covers the whole screen with one colour without touching the drawing state.
void PaintScreen(Framebuffer& frame, std::uint8_t color);

}  // namespace velmora
