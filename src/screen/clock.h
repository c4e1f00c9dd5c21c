#pragma once

#include "program/globals.h"

namespace velmora {

// Redraws the clock box and its day-and-night glyph when the seconds differ
// from the last redraw. The time text is built and drawn in
// `state.ClockText`, which then keeps only the seconds.
void UpdateClock(int x, int y, MenuState& state);

}  // namespace velmora
