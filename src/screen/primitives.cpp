/*
 * Boxes, two-pass texts and number texts for the screens. The drawing functions set the shared
 * colour, fill and justification and restore none of them, so a caller sets its own before drawing
 * further.
 */
#include "screen/primitives.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "runtime/graph.h"
#include "text/conversions.h"

namespace velmora {

void DrawFrameBox(int x1, int y1, int x2, int y2, std::uint8_t pattern, std::uint8_t color) {
  SetBkColor(kBlack);
  SetColor(kLightGray);
  SetFillStyle(kSolidFill, kDarkGray);
  // With both corners on one line and depth 0, each call draws a single edge.
  Bar3D(x1, y1, x2, y1, 0, false);
  Bar3D(x1, y1, x1, y2, 0, false);
  Bar3D(x1, y2, x2, y2, 0, false);
  Bar3D(x2, y1, x2, y2, 0, false);
  SetFillStyle(pattern, color);
  Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void DrawShadowText(int x, int y, const Text& text, bool order, std::uint8_t color) {
  SetTextJustify(CenterText ? 1 : 0, 1);
  // The partner is colour - 8 as a signed value; the surface keeps its low
  // four bits, which is the other intensity of the same hue.
  const int main_color = color == kWhiteOverBlack ? kWhite : color;
  // Colour 12 pairs with 4; colour 7 gives -1, whose low four bits are 15.
  const int partner_color =
      color == kWhiteOverBlack ? kBlack : static_cast<std::int16_t>(color - 8);
  SetColor(order ? main_color : partner_color);
  OutTextXY(x, y, text);
  SetColor(order ? partner_color : main_color);
  OutTextXY(x + 1, y + 1, text);
}

void DrawHotLabel(int x, int y, const Text& text) {
  // Order false puts the named colour on top, in the second pass.
  DrawShadowText(x, y, text.Sub(0, 1), false, kYellow);
  DrawShadowText(x + 8, y, text.Sub(1), false, kWhiteOverBlack);
}

Text NumberText(std::int32_t value) {
  return IntToText(value);
}

Text TwoDigitText(std::uint16_t value) {
  Text digits = IntToText(value);
  // 7 becomes "07"; 123 stays as it is.
  if (digits.Length() == 1) digits = Text("0") + digits;
  return digits;
}

}  // namespace velmora
