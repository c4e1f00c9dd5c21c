#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "gfx/palette.h"
#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/workspace.h"
#include "support/golden.h"
#include "support/layout_names.h"
#include "support/menu_probe.h"
#include "support/session.h"

namespace velmora {
namespace {

bool SameRows(const Framebuffer& a, const Framebuffer& b, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

// Start-up's pauses would use up a plain wait; a shot is taken only where the
// program waits for a key, so the wait after it lets the main loop finish its
// first pass, the one that draws the green underline.
constexpr const char* kFirstPass = "shot:start-up wait:10";

struct DrawCase {
  const char* name;
  bool dialog_active;
  std::uint8_t item_before;
  std::uint8_t item_after;
};

class DrawMainMenuTest : public ::testing::TestWithParam<std::tuple<DrawCase, bool>> {};

// Without a dialog the menu logs, highlights its legend and selects
// "Soubor"; under a dialog it only paints.
TEST_P(DrawMainMenuTest, SideEffectsOnlyWithoutDialog) {
  const auto& [draw, log_on] = GetParam();
  Session session;
  session.OpenGraphics(log_on);
  DrawWorkspace();
  const auto dimmed = std::make_unique<Framebuffer>(Screen());
  const std::int32_t log_before = LogCounter;
  MenuState state;
  state.MainItem = draw.item_before;
  DialogActive = draw.dialog_active;

  DrawMainMenu(state);

  EXPECT_EQ(state.MainItem, draw.item_after);
  EXPECT_EQ(LogCounter, log_before + (log_on && !draw.dialog_active ? 1 : 0));
  EXPECT_EQ(SameRows(Screen(), *dimmed, 366, 399), draw.dialog_active)
      << "the legend rows should stay dimmed exactly when a dialog is active";
  EXPECT_EQ(UnderlineColours(Screen()),
            (std::array<int, 5>{kDarkGray, kDarkGray, kDarkGray, kDarkGray, kDarkGray}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawMainMenuTest,
    ::testing::Combine(::testing::Values(DrawCase{"NoDialogSelectsSoubor", false, 0, 1},
                                         DrawCase{"NoDialogResetsSelection", false, 4, 1},
                                         DrawCase{"DialogKeepsSelection", true, 5, 5}),
                       ::testing::Bool()),
    CaseAndLayoutName<DrawCase>);

class MainMenuGoldenTest : public ::testing::TestWithParam<bool> {};

// What the user sees once start-up is over and the loop has made a pass.
TEST_P(MainMenuGoldenTest, AfterStartUp) {
  const bool log_on = GetParam();
  Session session;
  session.WriteConfig("", log_on);
  session.AddRecord("ADRESY.DAT");
  session.AddRecord("KNIHY.TXT");
  session.AddRecord("ZPRAVA.DOC");
  ASSERT_EQ(session.Run(kFirstPass), Session::kScriptEnded);
  EXPECT_TRUE(MatchesGolden(log_on ? "main_menu_log" : "main_menu_listing", Screen()));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MainMenuGoldenTest, ::testing::Bool(), LayoutCaseName);

}  // namespace
}  // namespace velmora
