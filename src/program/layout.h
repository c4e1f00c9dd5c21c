#pragma once

#include <array>

#include "gfx/box.h"

namespace velmora {

// Where the program draws, one name per area; corners are inclusive, as the
// graphics operations take them. Texts and their own coordinates (legend,
// menu titles, box lines) stay in tables beside the code that draws them.

struct ScreenPoint {
  int x, y;
};

// The patterned panel behind everything: down to the log strip when the log
// is shown, else down to the bottom edge with the record listing over it.
inline constexpr Box kWorkPanelLog{5, 5, 634, 400};
inline constexpr Box kWorkPanelListing{5, 5, 634, 474};

// The menu bar, its titles' text row and the underline under each title
// (index 0 is title 1, "Soubor").
inline constexpr Box kMenuBar{9, 9, 630, 27};
inline constexpr int kMenuTitleY = 17;
struct TitleUnderline {
  int x1, x2;
};
inline constexpr int kTitleUnderlineY = 24;
inline constexpr std::array<TitleUnderline, 5> kTitleUnderlines = {
    {{13, 60}, {90, 161}, {190, 326}, {350, 425}, {450, 514}}};
// Titles are numbered from 1, as MenuState.MainItem holds them; the last
// one, "Ukonceni", asks to end and "Informace" before it opens the submenu.
inline constexpr int kMenuTitleCount = static_cast<int>(kTitleUnderlines.size());
inline constexpr int kEndTitle = kMenuTitleCount;
inline constexpr int kInformationTitle = kMenuTitleCount - 1;

// The clock box at the right of the menu bar; the time text starts at
// kClockText and the day-and-night glyph stands kClockGlyphOffset left of it.
inline constexpr Box kClockBox{550, 11, 628, 25};
inline constexpr ScreenPoint kClockText{557, 15};
inline constexpr int kClockGlyphOffset = 20;
// Everything the clock draws: its glyph, its box and the time.
inline constexpr Box kClockArea{kClockText.x - kClockGlyphOffset, kClockBox.y1, kClockBox.x2,
                                kClockBox.y2};

// The Information submenu below its title: the frame, the labels' column and
// its three rows, each a label's text row and the bar that highlights it.
inline constexpr Box kSubmenuFrame{350, 30, 435, 70};
inline constexpr int kSubmenuLabelX = 353;
struct SubmenuRowPlace {
  int label_y;
  Box bar;
};
inline constexpr std::array<SubmenuRowPlace, 3> kSubmenuRows = {{
    {38, {351, 31, 434, 44}},
    {50, {351, 44, 434, 57}},
    {62, {351, 57, 434, 69}},
}};
// Rows are numbered from 1, as MenuState.SubItem holds them: "Napoveda",
// "O programu", "Autor".
inline constexpr int kSubmenuRowCount = static_cast<int>(kSubmenuRows.size());
inline constexpr int kProgramInfoRow = 2;
inline constexpr int kAuthorRow = 3;

// The information boxes: the box, the block saved under it (one pixel more on
// every side, so the frame's outer line goes back too) and the column its
// lines are centred on.
inline constexpr Box kInfoBox{220, 190, 420, 290};
inline constexpr Box kInfoBoxSaved{219, 189, 421, 291};
inline constexpr int kInfoBoxTextX = 320;

// The exit question: its box, the question (drawn twice, the shadow one pixel
// right and down) and the answer hint.
inline constexpr Box kExitBox{240, 220, 400, 260};
inline constexpr ScreenPoint kExitQuestion{320, 230};
inline constexpr ScreenPoint kExitHint{320, 245};

// The password gate: its box, the prompt, the input field and the centre of
// the field's text.
inline constexpr Box kGateBox{224, 100, 416, 132};
inline constexpr ScreenPoint kGatePrompt{320, 106};
inline constexpr Box kGateField{228, 112, 412, 128};
inline constexpr ScreenPoint kGateFieldText{320, 120};

// The message log's strip: nine 8-pixel rows, oldest at the top; a new line is
// written with its baseline at kLogTextBaseline, in the last row.
inline constexpr int kLogLeft = 3;
inline constexpr int kLogRight = 636;
inline constexpr int kLogFirstRowTop = 403;
inline constexpr int kLogRowStep = 8;
inline constexpr int kLogRowCount = 9;
inline constexpr int kLogTextBaseline = 475;

// The record listing's box over the bottom of the work panel and its columns
// of names: rows from kListingTop while above kListingBottom, columns every
// kListingColumnStep while left of kListingColumnEnd, offset by kListingLeft.
// ".." stands at the first name's place when the directory gives nothing,
// ">>>" at kListingMore when names are left over.
inline constexpr Box kListingBox{10, 400, 629, 469};
inline constexpr int kListingLeft = 20;
inline constexpr int kListingTop = 410;
inline constexpr int kListingRowStep = 8;
inline constexpr int kListingBottom = 460;
inline constexpr int kListingColumnStep = 120;
inline constexpr int kListingColumnEnd = 600;
inline constexpr ScreenPoint kListingMore{600, 460};

}  // namespace velmora
