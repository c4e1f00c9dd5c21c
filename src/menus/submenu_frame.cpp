/*
 * Draws the two background parts of the Information submenu; the frame goes first, as it paints
 * over any bar.
 */
#include "menus/submenu_frame.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "screen/primitives.h"

namespace velmora {

void DrawSubmenuFrame() {
  DrawFrameBox(kSubmenuFrame.x1, kSubmenuFrame.y1, kSubmenuFrame.x2, kSubmenuFrame.y2, kSolidFill,
               kDarkGray);
}

void DrawSubmenuBar(std::uint8_t row) {
  SetFillStyle(kSolidFill, kBlue);
  // Row 1 is entry 0; a row of 0 would index before the table.
  const Box& bar = kSubmenuRows[row - 1].bar;
  Bar(bar.x1, bar.y1, bar.x2, bar.y2);
}

}  // namespace velmora
