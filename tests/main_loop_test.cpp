/*
 * Runs the whole program on scripted keys and checks where the main menu's loop ends up: which
 * title is underlined, which box is open and what has been logged. Each test prepares a session
 * with StartSession, then calls Run, which returns kScriptEnded when the keys run out and leaves
 * the last screen to be examined. Shots named in the script keep earlier frames for comparison.
 * Every case runs with the log on and with it off.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/layout_names.h"
#include "support/menu_probe.h"
#include "support/session.h"

namespace velmora {
namespace {

// Title `item` in `colour`, the other four dark grey.
constexpr std::array<int, 5> Marked(int item, int colour) {
  std::array<int, 5> colours = {kDarkGray, kDarkGray, kDarkGray, kDarkGray, kDarkGray};
  // Titles count from 1, so Marked(4, kBlue) colours element 3.
  colours[static_cast<std::size_t>(item - 1)] = colour;
  return colours;
}
// Green marks the title selected while the menu waits. Blue, in the cases below, marks the title
// whose submenu or question is open.
constexpr std::array<int, 5> Selected(int item) {
  return Marked(item, kGreen);
}

// Samples three pixels instead of comparing the whole box: two opposite corners, and one point
// five pixels in from the left and lower edges that must have the dark grey inside.
bool QuestionShown(const Framebuffer& frame) {
  return frame.At(kExitBox.x1, kExitBox.y1) == kLightGray &&
         frame.At(kExitBox.x2, kExitBox.y2) == kLightGray &&
         frame.At(kExitBox.x1 + 5, kExitBox.y2 - 5) == kDarkGray;
}

// Relies on nothing else painting both of these corners light grey, since KeyTable also needs a
// false answer when the submenu is closed.
bool SubmenuShown(const Framebuffer& frame) {
  return frame.At(kSubmenuFrame.x1, kSubmenuFrame.y1) == kLightGray &&
         frame.At(kSubmenuFrame.x2, kSubmenuFrame.y2) == kLightGray;
}

// The bounds are inclusive, so the whole screen is 0, 0 to kScreenWidth - 1, kScreenHeight - 1.
bool SameRegion(const Framebuffer& a, const Framebuffer& b, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

// Start-up's pauses would use up a plain wait; a shot is taken only where the
// program waits for a key, so the wait after it lets the main loop finish its
// first pass, the one that draws the green underline.
constexpr const char* kFirstPass = "shot:start-up wait:10";

// The log lines of start-up without a password, and the main menu's.
constexpr std::int32_t kStartUpLogLines = 4;

// Only prepares the session. The program starts in Session::Run, so this has to be called before
// it.
void StartSession(Session& session, bool log_on) {
  session.WriteConfig("", log_on);
  session.AddRecord("ADRESY.DAT");
}

// What is open when the script ends. KeyTable tests for both boxes in every case, so kMenu demands
// that neither is on screen.
enum class Shows { kMenu, kSubmenu, kQuestion };

struct KeyCase {
  const char* name;
  const char* script;
  Shows shows;
  std::array<int, 5> underlines;
};

class MainLoopKeyTest : public ::testing::TestWithParam<std::tuple<KeyCase, bool>> {};

TEST_P(MainLoopKeyTest, KeyTable) {
  const auto& [key, log_on] = GetParam();
  Session session;
  StartSession(session, log_on);
  ASSERT_EQ(session.Run(key.script), Session::kScriptEnded);
  EXPECT_EQ(SubmenuShown(Screen()), key.shows == Shows::kSubmenu);
  EXPECT_EQ(QuestionShown(Screen()), key.shows == Shows::kQuestion);
  EXPECT_EQ(UnderlineColours(Screen()), key.underlines);
}

// The wrapping cases start from title 1: five times Right gives 2, 3, 4, 5, 1. In
// TypedAheadKeysInOrder three times Right reaches 4, Enter opens the submenu and Esc closes it,
// Left gives 3, F10 opens the question, N refuses it and selects 5, and the last Left gives 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainLoopKeyTest,
    ::testing::Combine(
        ::testing::Values(
            KeyCase{"SouborAtStart", kFirstPass, Shows::kMenu, Selected(1)},
            KeyCase{"RightMovesOn", "Right", Shows::kMenu, Selected(2)},
            KeyCase{"RightUpToUkonceni", "Right Right Right Right", Shows::kMenu, Selected(5)},
            KeyCase{"RightWrapsToSoubor", "Right Right Right Right Right", Shows::kMenu,
                    Selected(1)},
            KeyCase{"LeftWrapsToUkonceni", "Left", Shows::kMenu, Selected(5)},
            KeyCase{"LeftMovesBack", "Left Left", Shows::kMenu, Selected(4)},
            KeyCase{"SmallIOpensSubmenu", "i", Shows::kSubmenu, Marked(4, kBlue)},
            KeyCase{"CapitalIOpensSubmenuFromAnyTitle", "Right Right I", Shows::kSubmenu,
                    Marked(4, kBlue)},
            KeyCase{"EnterOnInformaceOpensSubmenu", "Left Left Enter", Shows::kSubmenu,
                    Marked(4, kBlue)},
            KeyCase{"SubmenuLeavesInformaceSelected", "Right i Esc", Shows::kMenu, Selected(4)},
            KeyCase{"F10AsksToEnd", "F10", Shows::kQuestion, Marked(5, kBlue)},
            KeyCase{"SmallUAsksToEnd", "Right u", Shows::kQuestion, Marked(5, kBlue)},
            KeyCase{"CapitalUAsksToEnd", "Right Right Right U", Shows::kQuestion, Marked(5, kBlue)},
            KeyCase{"EnterOnUkonceniAsksToEnd", "Left Enter", Shows::kQuestion, Marked(5, kBlue)},
            // Each typed-ahead key acts on the state the previous one left.
            KeyCase{"TypedAheadKeysInOrder", "Right Right Right Enter Esc Left F10 N Left",
                    Shows::kMenu, Selected(4)}),
        ::testing::Bool()),
    CaseAndLayoutName<KeyCase>);

// `before` brings the menu to the wanted title and has to take exactly one shot itself, because
// the test finds its own two shots by position.
struct InertCase {
  const char* name;
  const char* before;
  const char* key;
};

class MainLoopInertKeyTest : public ::testing::TestWithParam<std::tuple<InertCase, bool>> {};

// Keys without an action still turn the underlines grey and the selected one
// green again, so the screen ends up as it was.
TEST_P(MainLoopInertKeyTest, ScreenUnchanged) {
  const auto& [inert, log_on] = GetParam();
  Session session;
  StartSession(session, log_on);
  ASSERT_EQ(session.Run(std::string(inert.before) + " shot:before " + inert.key + " shot:after"),
            Session::kScriptEnded);
  const auto& shots = session.Host().Shots();
  // Shot 0 comes from `before`; shots 1 and 2 are taken just before and just after the tested key.
  ASSERT_EQ(shots.size(), 3u);
  // The clock is part of this comparison, so a case that waited long enough between the two shots
  // would fail.
  EXPECT_TRUE(
      SameRegion(shots[1].frame, shots[2].frame, 0, 0, kScreenWidth - 1, kScreenHeight - 1));
}

// A typed D arrives as the single byte 68, while F10 arrives as 0 and then 68. These cases fail if
// the loop mixes up the two kinds: D would open the exit question, and PgUp, whose scan code 73 is
// also the code of "I", would open the submenu.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainLoopInertKeyTest,
    ::testing::Combine(
        ::testing::Values(
            InertCase{"EnterOnSoubor", kFirstPass, "Enter"},
            InertCase{"EnterOnNastaveni", "shot:start-up Right", "Enter"},
            InertCase{"EnterOnPracovniNastroje", "shot:start-up Right Right", "Enter"},
            // The characters whose codes are the scan codes of F10, Right, Left.
            InertCase{"TypedD", kFirstPass, "D"}, InertCase{"TypedM", kFirstPass, "M"},
            InertCase{"TypedK", "shot:start-up Right", "K"},
            InertCase{"OtherScanCode", kFirstPass, "Down"},
            // Scan codes equal to "I", "U", "i", "u".
            InertCase{"ScanCodesOfLetters", kFirstPass, "PgUp Shift+F2 Alt+F2 Ctrl+End"},
            InertCase{"OtherCharacters", "shot:start-up Left", "x Esc Space"}),
        ::testing::Bool()),
    CaseAndLayoutName<InertCase>);

// `keys` has to open the exit question and end by refusing it.
struct RefusalCase {
  const char* name;
  const char* keys;
};

class MainLoopRefusalTest : public ::testing::TestWithParam<std::tuple<RefusalCase, bool>> {};

TEST_P(MainLoopRefusalTest, RepaintsAndSelectsUkonceni) {
  const auto& [refusal, log_on] = GetParam();
  Session session;
  StartSession(session, log_on);
  ASSERT_EQ(session.Run(std::string(kFirstPass) + " shot:menu " + refusal.keys),
            Session::kScriptEnded);
  // Shot 0 belongs to kFirstPass, so shot 1 is the menu before the question was opened.
  const Framebuffer& menu = session.Host().Shots().at(1).frame;
  // The margin of ten pixels also catches leftovers just outside the box. The whole screen cannot
  // be compared, because the selection has moved from title 1 to title 5.
  EXPECT_TRUE(SameRegion(Screen(), menu, kExitBox.x1 - 10, kExitBox.y1 - 10, kExitBox.x2 + 10,
                         kExitBox.y2 + 10))
      << "the question box is left";
  EXPECT_EQ(UnderlineColours(Screen()), Selected(5));
  // The question's own line and the main menu's.
  EXPECT_EQ(LogCounter, log_on ? kStartUpLogLines + 2 : 0);
}

// In AfterIgnoredKeys the question stays open through Esc, Enter and x until n refuses it. The log
// count expected is the same as in the other cases, 4 + 2 = 6, so the ignored keys must not log
// anything.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MainLoopRefusalTest,
    ::testing::Combine(::testing::Values(RefusalCase{"F10FromSoubor", "F10 n"},
                                         RefusalCase{"SmallUFromPracovniNastroje",
                                                     "Right Right u N"},
                                         RefusalCase{"EnterOnUkonceni", "Left Enter n"},
                                         RefusalCase{"AfterIgnoredKeys", "U Esc Enter x n"}),
                       ::testing::Bool()),
    CaseAndLayoutName<RefusalCase>);

class MainLoopLayoutTest : public ::testing::TestWithParam<bool> {};

TEST_P(MainLoopLayoutTest, ConfirmedExitDrawsNothingMore) {
  Session session;
  StartSession(session, GetParam());
  // The final a confirms the question, and Run returns the program's own exit code, 0.
  ASSERT_EQ(session.Run("Right F10 shot:question a"), 0);
  const Framebuffer& question = session.Host().Shots().at(0).frame;
  EXPECT_TRUE(QuestionShown(question));
  // The question has to be still on screen at the end: repainting the menu after the confirmation
  // would fail here.
  EXPECT_TRUE(SameRegion(Screen(), question, 0, 0, kScreenWidth - 1, kScreenHeight - 1));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MainLoopLayoutTest, ::testing::Bool(), LayoutCaseName);

struct ClockCase {
  const char* name;
  const char* script;
};

class ModalLoopClockTest : public ::testing::TestWithParam<std::tuple<ClockCase, bool>> {};

// Two seconds with no key: only the clock (box and glyph) may change.
TEST_P(ModalLoopClockTest, ClockRuns) {
  const auto& [clock, log_on] = GetParam();
  Session session;
  StartSession(session, log_on);
  ASSERT_EQ(session.Run(clock.script), Session::kScriptEnded);
  const auto& shots = session.Host().Shots();
  ASSERT_GE(shots.size(), 2u);
  // Counted from the end because the MainMenu case takes an extra shot at start-up, three in all,
  // while the other cases take two.
  const Framebuffer& before = shots[shots.size() - 2].frame;
  const Framebuffer& after = shots.back().frame;
  int changed = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (before.At(x, y) == after.At(x, y)) continue;
      ++changed;
      // The glyph left of the time, and the box with its outer line.
      EXPECT_TRUE(x >= kClockText.x - kClockGlyphOffset && x <= kClockBox.x2 + 1 &&
                  y >= kClockBox.y1 - 1 && y <= kClockBox.y2 + 1)
          << "changed outside the clock at (" << x << ", " << y << ")";
    }
  }
  // Two identical frames would pass the loop above, so this is what catches a clock that has
  // stopped.
  EXPECT_GT(changed, 0);
}

// In each case the two-second wait lies between the last two shots, while a different part of the
// program is waiting for a key.
INSTANTIATE_TEST_SUITE_P(
    Loops, ModalLoopClockTest,
    ::testing::Combine(
        ::testing::Values(ClockCase{"MainMenu",
                                    "shot:start-up wait:10 shot:before wait:2000 shot:after"},
                          ClockCase{"ExitQuestion", "F10 shot:before wait:2000 shot:after"},
                          ClockCase{"Submenu", "i shot:before wait:2000 shot:after"},
                          ClockCase{"InformationBox", "i o shot:before wait:2000 shot:after Esc"}),
        ::testing::Bool()),
    CaseAndLayoutName<ClockCase>);

}  // namespace
}  // namespace velmora
