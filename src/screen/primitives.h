#pragma once

#include <cstdint>

#include "text/text.h"

namespace velmora {

// A framed, filled box: light-grey frame, a dark-grey line just outside it,
// the interior in the given pattern and colour. Leaves drawing colour 7,
// background 0 and the caller's fill style behind.
void DrawFrameBox(int x1, int y1, int x2, int y2, std::uint8_t pattern, std::uint8_t color);

// DrawShadowText's colour beyond the palette: white with a black partner.
inline constexpr std::uint8_t kWhiteOverBlack = 16;

// A text in two passes, the second one pixel right and down: M and P are the
// colour and its other intensity (kWhiteOverBlack: white and black); order
// true draws M first. Justified left or, with CenterText, centred; vertically centred.
// Leaves the second pass's colour and that justification behind.
void DrawShadowText(int x, int y, const Text& text, bool order, std::uint8_t color);

// A label whose first letter is yellow on brown and the rest white on black.
void DrawHotLabel(int x, int y, const Text& text);

Text NumberText(std::int32_t value);
Text TwoDigitText(std::uint16_t value);

}  // namespace velmora
