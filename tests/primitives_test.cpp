/*
 * Draws each screen primitive into the one shared framebuffer and reads pixels, bounds and drawing
 * state back. The expected coordinates are worked out by hand from the arguments, so an edge that
 * moves by one pixel fails. Most cases first paint the screen in a colour that the primitive does
 * not use, which makes untouched pixels recognisable. Number formatting is checked apart from the
 * screen, and a last picture that combines the primitives is compared with a stored golden image.
 */
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/golden.h"
#include "support/surface_probe.h"

namespace velmora {
namespace {

// The primitives draw through global state, so the fixture resets the platform and CenterText on
// both sides of each test. The centring test leaves CenterText true and relies on TearDown to
// clear it.
class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    CenterText = false;
  }
  void TearDown() override {
    ResetPlatform();
    CenterText = false;
  }
  // Bound while the fixture is constructed, before SetUp resets the platform, so the tests depend
  // on Screen() remaining the same object across a reset.
  Framebuffer& frame_ = Screen();
};

TEST_F(PrimitivesTest, FrameBoxOfTheListingShowsFrameOuterLineAndUntouchedCorners) {
  PaintScreen(frame_, 5);
  // The frame runs on the given coordinates in colour 7, the fill starts one pixel inside it, and
  // a line in colour 8 lies one pixel outside.
  DrawFrameBox(10, 400, 629, 469, 1, 0);
  for (int x = 10; x <= 629; ++x) {
    ASSERT_EQ(frame_.At(x, 400), 7);
    ASSERT_EQ(frame_.At(x, 469), 7);
  }
  for (int y = 400; y <= 469; ++y) {
    ASSERT_EQ(frame_.At(10, y), 7);
    ASSERT_EQ(frame_.At(629, y), 7);
  }
  EXPECT_TRUE(AllPixelsAre(frame_, 11, 401, 628, 468, 0));
  EXPECT_TRUE(AllPixelsAre(frame_, 11, 399, 628, 399, 8));
  EXPECT_TRUE(AllPixelsAre(frame_, 11, 470, 628, 470, 8));
  EXPECT_TRUE(AllPixelsAre(frame_, 9, 401, 9, 468, 8));
  EXPECT_TRUE(AllPixelsAre(frame_, 630, 401, 630, 468, 8));
  // The three pixels at each outer corner keep what was there.
  for (const auto& [x, y] : {std::pair{9, 399},
                             {10, 399},
                             {9, 400},
                             {630, 399},
                             {629, 399},
                             {630, 400},
                             {9, 470},
                             {10, 470},
                             {9, 469},
                             {630, 470},
                             {629, 470},
                             {630, 469}}) {
    EXPECT_EQ(frame_.At(x, y), 5) << x << "," << y;
  }
  // One pixel beyond the arguments on each side: 10 - 1 = 9, 400 - 1 = 399, 629 + 1 = 630 and 469
  // + 1 = 470.
  EXPECT_EQ(BoundsOfPixelsOtherThan(frame_, 5), (Box{9, 399, 630, 470}));
}

TEST_F(PrimitivesTest, FrameBoxLeavesColour7BackgroundBlackAndTheCallersFill) {
  // A colour other than 7, so that the 7 found afterwards must come from DrawFrameBox.
  SetColor(3);
  DrawFrameBox(100, 100, 200, 150, 11, 1);
  EXPECT_EQ(frame_.State().color, 7);
  EXPECT_EQ(frame_.State().background, 0);
  EXPECT_EQ(frame_.State().fill_pattern, 11);
  EXPECT_EQ(frame_.State().fill_color, 1);
  // Text drawn without a colour of its own comes out light grey.
  SetTextJustify(0, 2);
  // Black under the glyph, so the check for 7 can pass only if the block character itself was
  // drawn in that colour.
  SetFillStyle(1, 0);
  Bar(300, 300, 307, 307);
  OutTextXY(300, 300, "\xDB");
  EXPECT_TRUE(AllPixelsAre(frame_, 300, 300, 307, 307, 7));
}

// In a 3 by 3 box the interior is the single pixel (51,61), so a fill that is one pixel too wide
// on any side would overwrite one of the eight frame pixels.
TEST_F(PrimitivesTest, FrameBoxFillNeverCoversTheFrame) {
  DrawFrameBox(50, 60, 52, 62, 1, 12);  // a one-pixel interior
  EXPECT_EQ(frame_.At(51, 61), 12);
  for (const auto& [x, y] :
       {std::pair{50, 60}, {51, 60}, {52, 60}, {50, 61}, {52, 61}, {50, 62}, {51, 62}, {52, 62}}) {
    EXPECT_EQ(frame_.At(x, y), 7) << x << "," << y;
  }
}

// With a full block the first pass shows alone at the top-left pixel of its
// cell and the second alone at the bottom-right pixel of its own.
TEST_F(PrimitivesTest, ShadowTextDrawsTheColourPairInTheOrderOfTheFlag) {
  // With the flag true the requested colour is drawn first and its partner second; false swaps
  // them. So 14 with true gives 14 then 6, and 4 with false gives 12 then 4. Colour 16 behaves as
  // 15 paired with 0 instead of 7.
  struct Case {
    std::uint8_t color;
    bool order;
    std::uint8_t first, second;
  };
  const Case cases[] = {
      {16, false, 0, 15}, {16, true, 15, 0}, {15, false, 7, 15}, {14, true, 14, 6},
      {9, true, 9, 1},    {8, false, 0, 8},  {4, false, 12, 4},  {0, true, 0, 8},
  };
  for (const Case& c : cases) {
    PaintScreen(frame_, 5);
    // The cell is centred vertically on y, so the first pass covers x 100 to 107 and y 46 to 53.
    // The second is shifted by one pixel both ways, to 101 to 108 and 47 to 54, and wins wherever
    // the two overlap.
    DrawShadowText(100, 50, "\xDB", c.order, c.color);
    EXPECT_EQ(frame_.At(100, 46), c.first) << int{c.color} << " " << c.order;
    EXPECT_EQ(frame_.At(108, 54), c.second) << int{c.color} << " " << c.order;
    EXPECT_EQ(frame_.At(101, 47), c.second);
    EXPECT_EQ(BoundsOfPixelsOtherThan(frame_, 5), (Box{100, 46, 108, 54}));
    EXPECT_EQ(frame_.State().color, c.second);
    EXPECT_EQ(frame_.State().justify_horizontal, 0);
    EXPECT_EQ(frame_.State().justify_vertical, 1);
  }
}

TEST_F(PrimitivesTest, ShadowTextIsCentredOnXWhileCenterTextIsSet) {
  CenterText = true;
  DrawShadowText(320, 200, "\xDB\xDB\xDB", false, 4);
  // Three cells centred: x - 4n + 1 = 309 to x + 4n = 332, plus the shadow pass.
  EXPECT_EQ(BoundsOfPixelsOtherThan(frame_, 0), (Box{309, 196, 333, 204}));
  EXPECT_EQ(frame_.State().justify_horizontal, 1);
}

TEST_F(PrimitivesTest, HotLabelDrawsTheFirstLetterYellowAndTheRestWhite) {
  // Each cell is 8 pixels wide, so the second letter starts at x 108 and its shifted white pass
  // ends at 116.
  DrawHotLabel(100, 50, "\xDB\xDB");
  EXPECT_EQ(frame_.At(100, 46), 6);
  EXPECT_EQ(frame_.At(101, 47), 14);
  EXPECT_EQ(frame_.At(108, 46), 0);  // black pass of the rest, over the yellow
  EXPECT_EQ(frame_.At(109, 47), 15);
  EXPECT_EQ(frame_.At(116, 54), 15);
  EXPECT_EQ(frame_.State().color, 15);
}

// A label of one character must not start a pass for the rest, whose black would widen the bounds
// past 108. An empty label must leave the painted screen as it was.
TEST_F(PrimitivesTest, HotLabelWithOneOrNoCharacterDrawsOnlyWhatThereIs) {
  PaintScreen(frame_, 5);
  DrawHotLabel(100, 50, "\xDB");
  EXPECT_EQ(BoundsOfPixelsOtherThan(frame_, 5), (Box{100, 46, 108, 54}));
  PaintScreen(frame_, 5);
  DrawHotLabel(100, 50, "");
  EXPECT_TRUE(BoundsOfPixelsOtherThan(frame_, 5).Empty());
}

TEST(NumberTextTest, WritesDecimalDigitsAndTwoDigitTextPadsOneDigit) {
  EXPECT_EQ(NumberText(0), Text("0"));
  EXPECT_EQ(NumberText(-5), Text("-5"));
  EXPECT_EQ(NumberText(12), Text("12"));
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest value cannot
  // be spelled as a plain negated literal.
  EXPECT_EQ(NumberText(-2147483647 - 1), Text("-2147483648"));
  struct Case {
    std::uint16_t value;
    const char* text;
  };
  // Padding applies below 10 only; longer values such as 123 keep all their digits and are not cut
  // to two.
  for (const Case c : {Case{0, "00"}, Case{7, "07"}, Case{10, "10"}, Case{59, "59"},
                       Case{123, "123"}, Case{65535, "65535"}}) {
    EXPECT_EQ(TwoDigitText(c.value), Text(c.text)) << c.value;
  }
}

TEST_F(PrimitivesTest, ShowcaseScreenMatchesItsGolden) {
  DrawFrameBox(5, 5, 634, 474, 11, 1);
  DrawFrameBox(20, 20, 300, 120, 9, 8);
  DrawFrameBox(340, 20, 619, 120, 1, 7);
  DrawHotLabel(30, 35, "Soubor");
  DrawHotLabel(30, 50, "Informace");
  DrawShadowText(40, 80, "F10", true, 14);
  DrawShadowText(80, 80, "Konec", false, 15);
  DrawShadowText(40, 100, "Esc", true, 9);
  DrawShadowText(80, 100, "Zrusit", true, 15);
  CenterText = true;
  DrawShadowText(480, 40, "Informace o programu", false, 4);
  DrawShadowText(480, 60, "Velmora II", false, 0);
  DrawShadowText(480, 80, "Naprogramovano", false, 8);
  DrawShadowText(480, 100, "Dorvanex", false, 15);
  CenterText = false;
  DrawFrameBox(60, 150, 579, 440, 1, 0);
  // Colour and justification must be set after the calls above: DrawFrameBox leaves colour 7, and
  // the centred texts leave both justifications at 1.
  SetColor(15);
  SetTextJustify(0, 2);
  for (int code = 0; code < 256; ++code) {
    // Eight rows of 32 characters. Code 255 lands at x 80 + 31 * 15 = 545 and y 165 + 7 * 32 =
    // 389, still inside the box that ends at 579 and 440.
    OutTextXY(80 + (code % 32) * 15, 165 + (code / 32) * 32,
              Text::Char(static_cast<std::uint8_t>(code)));
  }
  EXPECT_TRUE(MatchesGolden("primitives_showcase", frame_));
}

}  // namespace
}  // namespace velmora
