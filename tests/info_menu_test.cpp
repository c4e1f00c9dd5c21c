#include "menus/info_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/palette.h"
#include "menus/main_menu.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/golden.h"
#include "support/layout_names.h"
#include "support/menu_probe.h"
#include "support/session.h"

namespace velmora {
namespace {

constexpr std::array<int, 5> kInformaceBlue = {kDarkGray, kDarkGray, kDarkGray, kBlue, kDarkGray};
constexpr std::array<int, 5> kAllGrey = {kDarkGray, kDarkGray, kDarkGray, kDarkGray, kDarkGray};

// The submenu row (1 to 3) whose bar is blue, judged on a pixel row of each
// bar that no label and no neighbouring bar reaches; 0 for none, -1 when the
// frame is not plain.
int HighlightedRow(const Framebuffer& frame) {
  constexpr std::array<int, 3> kProbeY = {32, 56, 68};
  int row = 0;
  for (std::size_t i = 0; i < kProbeY.size(); ++i) {
    const Box& bar = kSubmenuRows[i].bar;
    const int colour = frame.At(bar.x1, kProbeY[i]);
    for (int x = bar.x1; x <= bar.x2; ++x) {
      if (frame.At(x, kProbeY[i]) != colour) return -1;
    }
    if (colour == kBlue) {
      if (row != 0) return -1;
      row = static_cast<int>(i) + 1;
    } else if (colour != kDarkGray) {
      return -1;
    }
  }
  return row;
}

// The log strip's bottom rows show `messages`, the last one numbered
// `last_number`, each drawn as the log draws a line.
::testing::AssertionResult LogEndsWith(const Framebuffer& screen, std::int32_t last_number,
                                       const std::vector<std::string>& messages) {
  const auto expected = std::make_unique<Framebuffer>();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const int rows_up = static_cast<int>(messages.size() - 1 - i);
    const std::string line = std::to_string(last_number - rows_up) + ": " + messages[i];
    expected->Reset();
    expected->SetColor(kWhite);
    expected->SetTextJustify(0, 0);
    expected->OutTextXY(kLogLeft, kLogTextBaseline, Text(line));
    const int last_row_top = kLogFirstRowTop + kLogRowStep * (kLogRowCount - 1);
    for (int y = last_row_top; y < last_row_top + kLogRowStep; ++y) {
      for (int x = kLogLeft; x <= kLogRight; ++x) {
        if (screen.At(x, y - kLogRowStep * rows_up) != expected->At(x, y)) {
          return ::testing::AssertionFailure()
                 << "log row " << rows_up + 1 << " from the bottom is not \"" << line << "\"";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct BarCase {
  const char* name;
  std::uint8_t sub_item;
  const char* keys;
  std::uint8_t selected;
};

class SubmenuBarTest : public ::testing::TestWithParam<std::tuple<BarCase, bool>> {};

// The script runs out while the submenu waits, so the submenu is still open.
TEST_P(SubmenuBarTest, BarFollowsSubItem) {
  const auto& [bar, log_on] = GetParam();
  Session session;
  session.OpenGraphics(log_on, bar.keys);
  MenuState menu;
  DrawMainMenu(menu);
  menu.SubItem = bar.sub_item;

  EXPECT_THROW(RunInformationMenu(menu), ScriptExhausted);

  EXPECT_EQ(menu.SubItem, bar.selected);
  EXPECT_EQ(HighlightedRow(Screen()), bar.selected);
  EXPECT_EQ(UnderlineColours(Screen()), kInformaceBlue) << "a box was opened";
  // The main menu's line and the submenu's own.
  EXPECT_EQ(LogCounter, log_on ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SubmenuBarTest,
    ::testing::Combine(
        ::testing::Values(BarCase{"OpensOnRow1", 1, "", 1}, BarCase{"OpensOnRow2", 2, "", 2},
                          BarCase{"OpensOnRow3", 3, "", 3}, BarCase{"ZeroBecomesRow1", 0, "", 1},
                          BarCase{"FourBecomesRow1", 4, "", 1},
                          BarCase{"MaxBecomesRow1", 255, "", 1},
                          BarCase{"DownMovesOn", 1, "Down", 2},
                          BarCase{"DownWrapsToRow1", 3, "Down", 1},
                          BarCase{"UpMovesBack", 3, "Up", 2}, BarCase{"UpWrapsToRow3", 1, "Up", 3},
                          BarCase{"CapitalPIsDown", 1, "P", 2}, BarCase{"CapitalHIsUp", 1, "H", 3},
                          BarCase{"SmallPAndHDoNothing", 2, "p h", 2},
                          BarCase{"EnterOnNapovedaDoesNothing", 1, "Enter", 1},
                          BarCase{"OtherKeysDoNothing", 2, "Right Left x F1 Home", 2}),
        ::testing::Bool()),
    CaseAndLayoutName<BarCase>);

constexpr const char* kAboutTitle = "Informace o programu";
constexpr const char* kAuthorTitle = "Informace o autorovi";

struct OpenCase {
  const char* name;
  std::uint8_t sub_item;
  const char* keys;
  const char* title;
  int box_row;
};

class SubmenuOpenBoxTest : public ::testing::TestWithParam<OpenCase> {};

// The key byte is compared as it comes, so scan codes equal to "O", "o",
// "A", "a" open the boxes too. A box closes with its own row highlighted,
// whatever SubItem holds, until the next key brings the bar back to SubItem.
TEST_P(SubmenuOpenBoxTest, OpensItsBox) {
  const OpenCase& open = GetParam();
  Session session;
  session.OpenGraphics(
      true, std::string(open.keys) + " shot:box Esc shot:closed Right shot:next-key Esc");
  MenuState menu;
  DrawMainMenu(menu);
  menu.SubItem = open.sub_item;

  RunInformationMenu(menu);

  const auto& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 3u);
  // Log lines 1 and 2 are the main menu's and the submenu's.
  EXPECT_TRUE(LogEndsWith(shots[0].frame, 3, {open.title}));
  EXPECT_EQ(HighlightedRow(shots[1].frame), open.box_row);
  EXPECT_EQ(HighlightedRow(shots[2].frame), open.sub_item);
  // The box repainted the menu bar; nothing turns "Informace" blue again.
  EXPECT_EQ(UnderlineColours(shots[1].frame), kAllGrey);
  EXPECT_EQ(UnderlineColours(shots[2].frame), kAllGrey);
  EXPECT_EQ(menu.SubItem, open.sub_item);
  EXPECT_EQ(menu.MainItem, 4);
}

INSTANTIATE_TEST_SUITE_P(Keys, SubmenuOpenBoxTest,
                         ::testing::Values(OpenCase{"CapitalO", 1, "O", kAboutTitle, 2},
                                           OpenCase{"SmallO", 3, "o", kAboutTitle, 2},
                                           OpenCase{"End", 1, "End", kAboutTitle, 2},
                                           OpenCase{"AltF8", 3, "Alt+F8", kAboutTitle, 2},
                                           OpenCase{"EnterOnOProgramu", 2, "Enter", kAboutTitle, 2},
                                           OpenCase{"CapitalA", 1, "A", kAuthorTitle, 3},
                                           OpenCase{"SmallA", 2, "a", kAuthorTitle, 3},
                                           OpenCase{"F7", 1, "F7", kAuthorTitle, 3},
                                           OpenCase{"CtrlF4", 2, "Ctrl+F4", kAuthorTitle, 3},
                                           OpenCase{"EnterOnAutor", 3, "Enter", kAuthorTitle, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VisitCase {
  const char* name;
  const char* key;
  const char* title;
};

class SubmenuVisitTest : public ::testing::TestWithParam<VisitCase> {};

// The first Esc closes the box only; the second closes the submenu.
TEST_P(SubmenuVisitTest, LogsItsLinesInOrder) {
  const VisitCase& visit = GetParam();
  Session session;
  session.OpenGraphics(true, std::string(visit.key) + " Esc Esc");
  MenuState menu;

  RunInformationMenu(menu);

  EXPECT_EQ(LogCounter, 4);
  EXPECT_TRUE(LogEndsWith(Screen(), 4,
                          {"Vyvolani podmenu Informace", visit.title, "Vyvolani podmenu Informace",
                           "Zobrazeno hlavni menu"}));
  EXPECT_EQ(menu.MainItem, 4);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SubmenuVisitTest,
                         ::testing::Values(VisitCase{"About", "o", kAboutTitle},
                                           VisitCase{"Author", "a", kAuthorTitle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The main loop keeps SubItem between openings, and Enter acts on the row
// that the bar shows.
TEST(SubmenuProgramTest, RowKeptBetweenOpenings) {
  Session session;
  session.WriteConfig("", true);
  ASSERT_EQ(session.Run("i Down Down Esc i shot:reopened Enter shot:box Esc Esc"),
            Session::kScriptEnded);
  const auto& shots = session.Host().Shots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(HighlightedRow(shots[0].frame), 3);
  // Four start-up lines, then the two openings and the close between them.
  EXPECT_TRUE(LogEndsWith(shots[1].frame, 8, {"Vyvolani podmenu Informace", kAuthorTitle}));
}

TEST(SubmenuProgramTest, OpenSubmenuGolden) {
  Session session;
  session.WriteConfig("", true);
  ASSERT_EQ(session.Run("i"), Session::kScriptEnded);
  EXPECT_TRUE(MatchesGolden("submenu_open", Screen()));
}

}  // namespace
}  // namespace velmora
