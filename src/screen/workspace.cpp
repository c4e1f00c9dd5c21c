#include "screen/workspace.h"

#include "platform/dir_search.h"
#include "platform/graph.h"
#include "program/globals.h"
#include "screen/legend.h"
#include "screen/primitives.h"

namespace velmora {
namespace {

constexpr std::uint16_t kListingTop = 410;
constexpr std::uint16_t kListingRowStep = 8;
constexpr std::uint16_t kListingBottom = 460;  // first row below the listing
constexpr std::uint16_t kListingColumnStep = 120;
constexpr std::uint16_t kListingColumnEnd = 600;
constexpr int kListingLeft = 20;

void DrawRecordListing() {
  DrawFrameBox(10, 400, 629, 469, 1, 0);  // leaves colour 7 for the names
  SetTextJustify(0, 1);
  SearchRec record;
  FindFirst("ZAZNAMY\\*.*", kArchiveAttribute, record);
  if (DosError() != 0) {
    SetColor(15);
    OutTextXY(20, 410, "..");
  }
  std::uint16_t column = 0;
  std::uint16_t y = kListingTop;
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
    SetColor(15);
    OutTextXY(600, 460, ">>>");
  }
}

}  // namespace

void DrawWorkspace() {
  if (CommandDisplay) {
    DrawFrameBox(5, 5, 634, 400, 11, 1);
  } else {
    if (!DialogActive) DrawFrameBox(5, 5, 634, 474, 11, 1);
    DrawRecordListing();
  }
  DrawDimmedLegend();
}

}  // namespace velmora
