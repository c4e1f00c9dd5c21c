#include <gtest/gtest.h>

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "menus/main_menu.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "runtime/keyboard.h"
#include "support/session.h"

namespace velmora {
namespace {

// The main loop repaints the selected title's underline on every pass; only
// a change of pixels may cost a presentation.
TEST(PresentationTest, OnlyFramesWhosePixelsChangedArePresented) {
  Session session;
  session.OpenGraphics(false, "wait:10000");
  SetFillStyle(kSolidFill, kGreen);
  DrawTitleUnderline(1);
  KeyPressed();
  EXPECT_EQ(session.Host().PresentCount(), 1);
  DrawTitleUnderline(1);
  KeyPressed();
  EXPECT_EQ(session.Host().PresentCount(), 1) << "the same pixels drawn again";
  SetFillStyle(kSolidFill, kDarkGray);
  DrawTitleUnderline(1);
  KeyPressed();
  EXPECT_EQ(session.Host().PresentCount(), 2);
  EXPECT_EQ(session.Host().LastFrame().At(kTitleUnderlines[0].x2, kTitleUnderlineY), kDarkGray);
  SetBkColor(1);
  KeyPressed();
  EXPECT_EQ(session.Host().PresentCount(), 3) << "index 0 shows another colour";
}

// A shot shows what a loop's pass draws after its first look at the keys.
TEST(PresentationTest, AShotWaitsUntilTheProgramHasGoneOnceRoundItsLoop) {
  Session session;
  session.OpenGraphics(false, "shot:settled wait:1000");
  SetFillStyle(kSolidFill, kDarkGray);
  DrawTitleUnderline(1);
  KeyPressed();
  EXPECT_TRUE(session.Host().Shots().empty());
  SetFillStyle(kSolidFill, kGreen);
  DrawTitleUnderline(1);
  KeyPressed();
  ASSERT_EQ(session.Host().Shots().size(), 1u);
  EXPECT_EQ(session.Host().Shots()[0].name, "settled");
  EXPECT_EQ(session.Host().Shots()[0].frame.At(kTitleUnderlines[0].x1, kTitleUnderlineY), kGreen);
}

// A host converts and sends only the changed box: it must hold every changed
// pixel, and no more than the pixels that changed, however much was redrawn.
TEST(PresentationTest, TheChangedBoxIsTheBoxOfPixelsThatDiffer) {
  Session session;
  session.OpenGraphics(false, "wait:10000");
  KeyPressed();
  EXPECT_EQ(session.Host().LastChanged(), kWholeScreen) << "the first presentation";
  SetFillStyle(1, 2);
  Bar(13, 24, 60, 24);
  KeyPressed();
  SetFillStyle(1, 2);
  Bar(13, 24, 60, 24);  // the same again, beside a real change
  SetFillStyle(1, 12);
  Bar(600, 10, 610, 20);
  Screen().Put(605, 22, 14);
  KeyPressed();
  EXPECT_EQ(session.Host().LastChanged(), (Box{600, 10, 610, 22}));
  SetBkColor(3);
  KeyPressed();
  EXPECT_EQ(session.Host().LastChanged(), kWholeScreen) << "index 0 shows another colour";
}

}  // namespace
}  // namespace velmora
