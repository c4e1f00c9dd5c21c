/*
 * Draws into framebuffers built afresh for each case and checks which pixels changed and which
 * colour index they hold. Where a shape or text is drawn, the usual check is the bounding box of
 * the pixels that differ from the background, followed by probes inside it, since a box alone
 * would not notice a hole. The block tests save pixels into a byte vector sized by ImageSize and
 * put them back elsewhere or after a wipe. The unknown-pattern test goes through the global graph
 * calls and the shared Screen() instead, so it resets the platform when it ends.
 */
#include "gfx/framebuffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/fill_patterns.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/surface_probe.h"

namespace velmora {
namespace {

TEST(FramebufferTest, OpensWithWhiteSolidFillAndLeftTopText) {
  const Framebuffer frame;
  EXPECT_EQ(frame.State().color, 15);
  EXPECT_EQ(frame.State().fill_pattern, 1);
  EXPECT_EQ(frame.State().fill_color, 15);
  EXPECT_EQ(frame.State().justify_horizontal, 0);
  EXPECT_EQ(frame.State().justify_vertical, 2);
  // A new frame is index 0 throughout. The tests below rely on it when they look for pixels other
  // than 0 without clearing first.
  EXPECT_TRUE(BoundsOfPixelsOtherThan(frame, 0).Empty());
}

TEST(FramebufferTest, ColoursActByTheirLowFourBits) {
  struct Case {
    int given;
    int acts_as;
  };
  // Negative numbers count in two's complement: -4 ends in the bits 1100, which is 12, and 19 is
  // 16 + 3, which leaves 3.
  for (const Case c : {Case{-4, 12}, Case{-8, 8}, Case{16, 0}, Case{19, 3}, Case{255, 15}}) {
    Framebuffer frame;
    frame.SetColor(c.given);
    EXPECT_EQ(frame.State().color, c.acts_as) << c.given;
    // The fill colour is judged by the pixel a one-pixel bar leaves, not by the stored state.
    frame.SetFillStyle(1, c.given);
    frame.Bar(0, 0, 0, 0);
    EXPECT_EQ(frame.At(0, 0), c.acts_as) << c.given;
  }
}

TEST(FramebufferTest, BarFillsItsCornersInclusiveClippedAndDrawsNoOutline) {
  struct Case {
    int x1, y1, x2, y2;
    Box shows;
  };
  // Corners may come in either order. The third and fourth bars are cut to the 640 x 480 screen,
  // and the last lies wholly to the right of it, so nothing may show.
  const Case cases[] = {
      {10, 20, 12, 25, {10, 20, 12, 25}},
      {12, 25, 10, 20, {10, 20, 12, 25}},
      {-5, -5, 3, 2, {0, 0, 3, 2}},
      {630, 470, 700, 500, {630, 470, 639, 479}},
      {700, 10, 800, 20, {}},
  };
  for (const Case& c : cases) {
    Framebuffer frame;
    // A drawing colour unlike the fill colour, so that an outline would show up as pixels of 4
    // among the 9s.
    frame.SetColor(4);
    frame.SetFillStyle(1, 9);
    frame.Bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 0), c.shows) << c.x1 << "," << c.y1;
    if (!c.shows.Empty()) {
      EXPECT_TRUE(AllPixelsAre(frame, c.shows.x1, c.shows.y1, c.shows.x2, c.shows.y2, 9));
    }
  }
}

TEST(FramebufferTest, PatternTilesAreAnchoredToTheScreenAndClearBitsShowColourZero) {
  // Narrow and wide row pieces (drawn in different ways), each pair ending
  // at odd columns.
  struct Pieces {
    int left, middle, right;
  };
  for (const Pieces pieces : {Pieces{3, 20, 40}, Pieces{3, 200, 459}}) {
    for (const int pattern : {1, 9, 11}) {
      Framebuffer frame;
      // The ground is 5, not 0, so a clear pattern bit painted as 0 can be told from a pixel that
      // was left alone.
      PaintScreen(frame, 5);
      frame.SetFillStyle(pattern, 14);
      // Two neighbouring bars must give the same pixels as one bar over both.
      frame.Bar(pieces.left, 5, pieces.middle, 12);
      frame.Bar(pieces.middle + 1, 5, pieces.right, 12);
      for (int y = 5; y <= 12; ++y) {
        for (int x = pieces.left; x <= pieces.right; ++x) {
          // The leftmost pixel of a tile is its high bit, and the tile is picked by screen
          // position, not by the bar's corner. With pattern 9 in row 5 the byte is 0x33: column 3
          // tests 0x10 and is set (14), column 4 tests 0x08 and is clear (0).
          const bool set = (kFillPatterns[pattern][y % 8] & (0x80 >> (x % 8))) != 0;
          ASSERT_EQ(frame.At(x, y), set ? 14 : 0)
              << "pattern " << pattern << " at " << x << "," << y;
        }
      }
      // The neighbours just outside the two bars keep the ground colour, so wide writes must not
      // spill over either end.
      EXPECT_EQ(frame.At(pieces.left - 1, 5), 5);
      EXPECT_EQ(frame.At(pieces.right + 1, 12), 5);
    }
  }
}

// The tiling test above takes its expected pixels from this same table, so a wrong table would
// pass there; the bytes are pinned here.
TEST(FramebufferTest, TheProgramsPatternsHaveTheirClassicTiles) {
  EXPECT_EQ(kFillPatterns[1],
            (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(kFillPatterns[9],
            (std::array<std::uint8_t, 8>{0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}));
  EXPECT_EQ(kFillPatterns[11],
            (std::array<std::uint8_t, 8>{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}));
}

TEST(FramebufferTest, AnUnknownPatternIsAnErrorAndKeepsTheFillStyle) {
  // A valid style first, so that the refused call has known values to leave in place.
  SetFillStyle(11, 3);
  EXPECT_EQ(GraphResult(), grOk);
  SetFillStyle(13, 4);
  EXPECT_EQ(GraphResult(), grError);
  EXPECT_EQ(GraphResult(), grOk) << "reading clears the result";
  EXPECT_EQ(Screen().State().fill_pattern, 11);
  EXPECT_EQ(Screen().State().fill_color, 3);
  ResetPlatform();
}

// Bar3D with depth 0 and no top: the fill one pixel inside the ordered
// corners, a crossing pair swapped, then the outline in the drawing colour.
TEST(FramebufferTest, Bar3DFillsInsideItsOutlineAndSwapsACrossingPair) {
  struct Case {
    int x1, y1, x2, y2;
    Box fill;     // colour 8 where the outline does not cover it
    Box outline;  // colour 7
  };
  // The fill runs from x1 + 1 to x2 - 1, and likewise in y. For y1 = y2 = 30 that gives 31 and 29,
  // which swap to rows 29 to 31, so the fill sticks out above and below the outline.
  const Case cases[] = {
      {10, 10, 20, 15, {11, 11, 19, 14}, {10, 10, 20, 15}},
      {20, 15, 10, 10, {11, 11, 19, 14}, {10, 10, 20, 15}},
      // One row high: rows y - 1 to y + 1, without the end columns.
      {10, 30, 20, 30, {11, 29, 19, 31}, {10, 30, 20, 30}},
      // One column wide likewise.
      {40, 10, 40, 20, {39, 11, 41, 19}, {40, 10, 40, 20}},
      // ... clipped at the screen's edges.
      {0, 10, 0, 20, {0, 11, 1, 19}, {0, 10, 0, 20}},
      {639, 470, 639, 479, {638, 471, 639, 478}, {639, 470, 639, 479}},
      // Two rows high: the inner pair crosses by one and covers both rows.
      {10, 50, 20, 51, {11, 50, 19, 51}, {10, 50, 20, 51}},
  };
  for (const Case& c : cases) {
    Framebuffer frame;
    frame.SetColor(7);
    frame.SetFillStyle(1, 8);
    frame.Bar3D(c.x1, c.y1, c.x2, c.y2);
    // The union of both boxes, because in the flat and thin cases the fill reaches past the
    // outline while the outline is longer at its ends.
    const Box all{std::min(c.fill.x1, c.outline.x1), std::min(c.fill.y1, c.outline.y1),
                  std::max(c.fill.x2, c.outline.x2), std::max(c.fill.y2, c.outline.y2)};
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 0), all)
        << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    for (int x = c.outline.x1; x <= c.outline.x2; ++x) {
      EXPECT_EQ(frame.At(x, c.outline.y1), 7);
      EXPECT_EQ(frame.At(x, c.outline.y2), 7);
    }
    for (int y = c.outline.y1; y <= c.outline.y2; ++y) {
      EXPECT_EQ(frame.At(c.outline.x1, y), 7);
      EXPECT_EQ(frame.At(c.outline.x2, y), 7);
    }
    for (int y = c.fill.y1; y <= c.fill.y2; ++y) {
      for (int x = c.fill.x1; x <= c.fill.x2; ++x) {
        // The outline is drawn last and wins where the two overlap: in the one-row case row 30 is
        // all 7, and 8 shows only in rows 29 and 31.
        const bool on_outline =
            x == c.outline.x1 || x == c.outline.x2 || y == c.outline.y1 || y == c.outline.y2;
        if (!on_outline) {
          EXPECT_EQ(frame.At(x, y), 8) << x << "," << y;
        }
      }
    }
  }
}

TEST(FramebufferTest, TextCellsArePlacedByTheJustification) {
  struct Case {
    int horizontal, vertical;
    Box cells;  // of two full blocks drawn at (100, 50)
  };
  // Here n is 2 characters of 8 x 8 pixels. Centred, x' = 100 - 8 + 1 = 93 and the cells end at 93
  // + 15 = 108.
  const Case cases[] = {
      {0, 2, {100, 50, 115, 57}},  // left, top: x' = x, y' = y
      {1, 1, {93, 46, 108, 53}},   // centre: x' = x - 4n + 1, y' = y - 4
      {2, 0, {84, 42, 99, 49}},    // right, bottom: x' = x - 8n, y' = y - 8
  };
  for (const Case& c : cases) {
    Framebuffer frame;
    ASSERT_TRUE(frame.SetTextJustify(c.horizontal, c.vertical));
    // Full blocks ink every pixel of their cells, so the bounds of the ink are the bounds of the
    // cells.
    frame.OutTextXY(100, 50, "\xDB\xDB");
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 0), c.cells) << c.horizontal << "," << c.vertical;
    EXPECT_TRUE(AllPixelsAre(frame, c.cells.x1, c.cells.y1, c.cells.x2, c.cells.y2, 15));
  }
}

TEST(FramebufferTest, GlyphPixelsTakeTheDrawingColourAndOthersStay) {
  Framebuffer frame;
  PaintScreen(frame, 5);
  frame.SetColor(-2);             // 14
  frame.OutTextXY(8, 8, "\xDC");  // lower half block
  EXPECT_TRUE(AllPixelsAre(frame, 8, 12, 15, 15, 14));
  EXPECT_TRUE(AllPixelsAre(frame, 8, 8, 15, 11, 5));
  // Measured against the ground colour 5, this also rules out stray pixels outside the glyph.
  EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 5), (Box{8, 12, 15, 15}));
}

TEST(FramebufferTest, EmptyTextAndNegativeStartDrawNothingWhileEdgesClip) {
  struct Case {
    int horizontal, x, y;
    const char* text;
    Box shows;
  };
  // The two axes differ: a start left of the screen drops the text although part of it would be
  // visible, while a start above it only loses rows, so y = -3 shows rows 0 to 4. At x = 636 the
  // first block keeps four columns and the second, at 644, is off the screen.
  const Case cases[] = {
      {0, 10, 10, "", {}},
      {1, 3, 10, "\xDB", {0, 10, 7, 17}},  // centred, x' = 3 - 4 + 1 = 0
      {1, 2, 10, "\xDB", {}},              // x' = -1
      {0, -1, 10, "\xDB", {}},
      {0, 636, 10, "\xDB\xDB", {636, 10, 639, 17}},
      {0, 10, 476, "\xDB", {10, 476, 17, 479}},
      {0, 10, -3, "\xDB", {10, 0, 17, 4}},
  };
  for (const Case& c : cases) {
    Framebuffer frame;
    frame.SetTextJustify(c.horizontal, 2);
    frame.OutTextXY(c.x, c.y, c.text);
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 0), c.shows) << c.x << "," << c.y;
  }
}

TEST(FramebufferTest, ImageSizeFollowsTheFourPlaneFormulaUpTo65535) {
  struct Case {
    int x1, y1, x2, y2;
    std::size_t size;
  };
  // The size is 6 bytes plus, for each row, 4 planes of the width rounded up to whole bytes.
  // Columns 219 to 421 are 203 pixels or 26 bytes, so 26 * 4 * 103 + 6 = 10718. At 205 full rows
  // the result would be 65606, over the limit, and 0 is returned.
  const Case cases[] = {
      {0, 0, 0, 0, 10},
      {0, 0, 7, 0, 10},
      {0, 0, 8, 0, 14},
      {3, 403, 636, 411, 2886},
      {219, 189, 421, 291, 10718},
      {0, 0, 639, 203, 65286},
      {0, 0, 639, 204, 0},
      {0, 0, 639, 479, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Framebuffer::ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x2 << "," << c.y2;
  }
}

// A frame with a distinct colour per pixel position, so moved blocks show.
Framebuffer Striped() {
  Framebuffer frame;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      frame.Put(x, y, static_cast<std::uint8_t>((x + 3 * y) & 15));
  }
  return frame;
}

TEST(FramebufferTest, PutImageRestoresWhatGetImageSaved) {
  Framebuffer frame = Striped();
  const Framebuffer before = frame;
  std::vector<std::uint8_t> block(Framebuffer::ImageSize(219, 189, 421, 291));
  frame.GetImage(219, 189, 421, 291, block);
  frame.SetFillStyle(1, 0);
  // Wiping the whole frame makes sure that the pixels found afterwards came from the block.
  frame.Bar(0, 0, 639, 479);
  frame.PutImage(219, 189, block);
  EXPECT_TRUE(AllPixelsAre(frame, 0, 0, 639, 188, 0));
  for (int y = 189; y <= 291; ++y) {
    for (int x = 219; x <= 421; ++x) ASSERT_EQ(frame.At(x, y), before.At(x, y)) << x << "," << y;
  }
  // The striped frame held 15 here, (422 + 873) & 15, so the 0 shows that the put stopped at the
  // block's last column.
  EXPECT_EQ(frame.At(422, 291), 0);
}

TEST(FramebufferTest, PutImageCutsAtTheBottomAndRefusesTheRightEdgeAndOffScreenStarts) {
  struct Case {
    int x, y;
    Box shows;
  };
  // The block is 10 x 5. At x = 630 its last column is 639 and fits; at 631 it would be 640 and
  // the whole block is refused, whereas at y = 477 only the rows past 479 are lost.
  const Case cases[] = {
      {100, 100, {100, 100, 109, 104}},
      {100, 477, {100, 477, 109, 479}},  // cut at the bottom
      {630, 100, {630, 100, 639, 104}},  // touches the right edge: fine
      {631, 100, {}},                    // would cross it
      {-1, 100, {}},
      {100, -1, {}},
      {100, 480, {}},
      {640, 0, {}},
  };
  Framebuffer source;
  source.SetFillStyle(1, 12);
  source.Bar(0, 0, 9, 4);
  std::vector<std::uint8_t> block(Framebuffer::ImageSize(0, 0, 9, 4));
  source.GetImage(0, 0, 9, 4, block);
  for (const Case& c : cases) {
    Framebuffer frame;
    frame.PutImage(c.x, c.y, block);
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame, 0), c.shows) << c.x << "," << c.y;
  }
}

// A frame's changed box starts from what was drawn: a background set to
// the colour it has draws nothing, another colour changes every pixel of
// index 0.
TEST(FramebufferTest, OnlyANewBackgroundColourTouchesTheWholeFrame) {
  Framebuffer frame;
  // Takes whatever a new frame already counts as changed, so that the next box covers the
  // background call alone.
  frame.TakeDirty();
  frame.SetBkColor(0);
  EXPECT_TRUE(frame.TakeDirty().Empty());
  frame.SetBkColor(16);  // its low four bits: 0 again
  EXPECT_TRUE(frame.TakeDirty().Empty());
  // Every pixel of this untouched frame has index 0, so the box must span the full screen.
  frame.SetBkColor(3);
  const Box box = frame.TakeDirty();
  EXPECT_EQ(box.x1, 0);
  EXPECT_EQ(box.y1, 0);
  EXPECT_EQ(box.x2, kScreenWidth - 1);
  EXPECT_EQ(box.y2, kScreenHeight - 1);
}

}  // namespace
}  // namespace velmora
