/*
 * Paints the work panel in one of two layouts, then the dimmed legend. CommandDisplay selects the
 * log panel alone; otherwise a directory search runs again on each call and its names fill the
 * listing column by column. The search calls and the drawing loop share their state through
 * DosError().
 */
#include "screen/workspace.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/dir_search.h"
#include "runtime/graph.h"
#include "screen/legend.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

void DrawRecordListing() {
  DrawFrameBox(kListingBox.x1, kListingBox.y1, kListingBox.x2, kListingBox.y2, kSolidFill,
               kBlack);  // leaves light grey for the names
  SetTextJustify(0, 1);
  SearchRec record;
  FindFirst("ZAZNAMY\\*.*", kArchiveAttribute, record);
  if (DosError() != 0) {
    SetColor(kWhite);
    OutTextXY(kListingLeft, kListingTop, "..");
  }
  std::uint16_t column = 0;
  std::uint16_t y = kListingTop;
  // The record held here is the next one to draw. Leaving the loop with DosError() still 0
  // therefore means an entry was found but had no room, which ">>>" reports.
  while (DosError() == 0 && y < kListingBottom && column < kListingColumnEnd) {
    OutTextXY(column + kListingLeft, y, record.name);
    y += kListingRowStep;
    FindNext(record);
    if (y >= kListingBottom) {
      column += kListingColumnStep;
      y = kListingTop;
    }
  }
  if (DosError() == 0) {
    SetColor(kWhite);
    OutTextXY(kListingMore.x, kListingMore.y, ">>>");
  }
}

}  // namespace

void DrawWorkspace() {
  if (CommandDisplay) {
    DrawFrameBox(kWorkPanelLog.x1, kWorkPanelLog.y1, kWorkPanelLog.x2, kWorkPanelLog.y2,
                 kCloseDotFill, kBlue);
  } else {
    if (!DialogActive) {
      DrawFrameBox(kWorkPanelListing.x1, kWorkPanelListing.y1, kWorkPanelListing.x2,
                   kWorkPanelListing.y2, kCloseDotFill, kBlue);
    }
    DrawRecordListing();
  }
  DrawDimmedLegend();
}

}  // namespace velmora
