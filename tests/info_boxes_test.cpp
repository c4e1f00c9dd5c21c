/*
 * Opens the program's two information boxes and checks what they show, which key closes them and
 * what they leave on the screen. The parameterised tests call the box function directly with a
 * scripted keyboard, after painting a marker under the place where the box will appear; the marker
 * tells a restored block from a repainted one. The golden tests instead run the whole program from
 * a written configuration and compare a shot taken while the box is open with a stored picture.
 */
#include "menus/info_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "gfx/palette.h"
#include "menus/main_menu.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/golden.h"
#include "support/layout_names.h"
#include "support/session.h"

namespace velmora {
namespace {

// Both boxes are opened through the same signature, so one test body serves either of them.
struct Box {
  const char* name;
  void (*show)(MenuState&, SubmenuState&);
  std::uint8_t letter;  // the key byte that opened it
};

constexpr Box kAbout{"About", ShowProgramInfo, 'o'};
constexpr Box kAuthor{"Author", ShowAuthorInfo, 'a'};

// Compares only the rectangle that the box saves, edges included; differences elsewhere on the
// screen do not count.
bool SameBlock(const Framebuffer& a, const Framebuffer& b) {
  for (int y = kInfoBoxSaved.y1; y <= kInfoBoxSaved.y2; ++y) {
    for (int x = kInfoBoxSaved.x1; x <= kInfoBoxSaved.x2; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

// A quick sign that a box is up: two opposite corners and one inner point are light gray. The full
// picture is left to the golden test.
bool BoxShown(const Framebuffer& frame) {
  return frame.At(kInfoBox.x1, kInfoBox.y1) == kLightGray &&
         frame.At(kInfoBox.x2, kInfoBox.y2) == kLightGray && frame.At(300, 286) == kLightGray;
}

// Something in the block that only a repaint of the work panel removes.
void PaintMarker(int colour) {
  SetFillStyle(1, colour);
  Bar(kInfoBox.x1 + 10, kInfoBox.y1 + 10, kInfoBox.x2 - 10, kInfoBox.y2 - 10);
}

class InfoBoxTest : public ::testing::TestWithParam<std::tuple<Box, bool>> {};

// The box repaints the screen first, so what comes back is the block as that
// repaint left it: the marker survives only where the panel is not repainted
// under a dialog, that is with the listing shown.
TEST_P(InfoBoxTest, OnlyEscClosesAndTheRepaintedBlockComesBack) {
  const auto& [box, log_on] = GetParam();
  Session session;
  // The shots bracket the four keys that must do nothing: "open" is taken before Enter and "still"
  // after Up. Only then does Esc close the box.
  session.OpenGraphics(log_on, "shot:open Enter x F1 Up shot:still Esc");
  MenuState menu;
  DrawMainMenu(menu);
  menu.MainItem = 4;
  // Copied before the marker is painted, to serve as the expected block when the log is on.
  const auto repainted = std::make_unique<Framebuffer>(Screen());
  PaintMarker(14);
  const auto marked = std::make_unique<Framebuffer>(Screen());
  // Counted from here, so that lines logged while setting up do not matter.
  const std::int32_t log_before = LogCounter;
  SubmenuState submenu;
  submenu.Key = box.letter;

  box.show(menu, submenu);

  const auto& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(BoxShown(shots[0].frame));
  EXPECT_TRUE(std::ranges::equal(shots[0].frame.Pixels(), shots[1].frame.Pixels()))
      << "a key other than Esc changed the screen";
  // With the log on, the repaint wipes the marker before the block is saved; with the listing it
  // stays and is saved along with the block.
  EXPECT_TRUE(SameBlock(Screen(), log_on ? *repainted : *marked));
  // The opening letter must not linger in the submenu's state once the box is closed.
  EXPECT_EQ(submenu.Key, 0);
  EXPECT_EQ(submenu.SavedImageSize,
            ImageSize(kInfoBoxSaved.x1, kInfoBoxSaved.y1, kInfoBoxSaved.x2, kInfoBoxSaved.y2));
  EXPECT_EQ(menu.MainItem, 4);
  EXPECT_EQ(LogCounter, log_before + (log_on ? 2 : 0));
  EXPECT_FALSE(DialogActive);
  EXPECT_FALSE(CenterText);
}

INSTANTIATE_TEST_SUITE_P(Boxes, InfoBoxTest,
                         ::testing::Combine(::testing::Values(kAbout, kAuthor), ::testing::Bool()),
                         CaseAndLayoutName<Box>);

class InfoBoxReopenTest : public ::testing::TestWithParam<Box> {};

// A block kept from the first opening would bring back the first marker.
TEST_P(InfoBoxReopenTest, EachOpeningSavesItsOwnBlock) {
  const Box& box = GetParam();
  Session session;
  // The log is off because with it the repaint would remove both markers. There is one Esc for
  // each opening.
  session.OpenGraphics(false, "Esc Esc");
  MenuState menu;
  DrawMainMenu(menu);
  for (const int colour : {14, 3}) {
    PaintMarker(colour);
    const auto marked = std::make_unique<Framebuffer>(Screen());
    // The submenu state is new in each round while the menu state is kept, and the second round
    // must bring back colour 3, not 14.
    SubmenuState submenu;
    submenu.Key = box.letter;
    box.show(menu, submenu);
    EXPECT_TRUE(SameBlock(Screen(), *marked)) << "marker colour " << colour;
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, InfoBoxReopenTest, ::testing::Values(kAbout, kAuthor),
                         [](const auto& info) { return std::string(info.param.name); });

struct GoldenCase {
  const char* golden;
  const char* keys;
  bool log_on;
};

class InfoBoxGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// With the listing shown the submenu stays visible above the box.
TEST_P(InfoBoxGoldenTest, OpenBox) {
  const GoldenCase& golden = GetParam();
  Session session;
  session.WriteConfig("", golden.log_on);
  // The records give the listing something to show in the cases without the log.
  session.AddRecord("ADRESY.DAT");
  session.AddRecord("KNIHY.TXT");
  session.AddRecord("ZPRAVA.DOC");
  // The golden cases reach a box either by its letter or by moving down and pressing Enter. The
  // shot comes before the first Esc, while the box is still open.
  ASSERT_EQ(session.Run(std::string("i ") + golden.keys + " shot:box Esc Esc"),
            Session::kScriptEnded);
  // Asserted, not just expected, because the next line reads the first shot.
  ASSERT_EQ(session.Host().Shots().size(), 1u);
  EXPECT_TRUE(MatchesGolden(golden.golden, session.Host().Shots()[0].frame));
}

INSTANTIATE_TEST_SUITE_P(Boxes, InfoBoxGoldenTest,
                         ::testing::Values(GoldenCase{"about_box_log", "o", true},
                                           GoldenCase{"about_box_listing", "o", false},
                                           GoldenCase{"author_box_log", "Down Down Enter", true},
                                           GoldenCase{"author_box_listing", "Down Down Enter",
                                                      false}),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
}  // namespace velmora
