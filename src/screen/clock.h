#pragma once

#include "program/globals.h"
#include "text/text.h"

namespace velmora {

// Redraws the clock box and its day-and-night glyph when the seconds differ
// from the last redraw; `text` receives the time text while it is drawn.
void UpdateClock(int x, int y, Text& text, MenuState& state);

}  // namespace velmora
