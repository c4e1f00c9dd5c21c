/*
 * Tests the menu bar's clock by reading the screen back. A Session supplies a settable time, Tick
 * calls UpdateClock at the clock's usual place, and ShownTime and ShownShade recover the text and
 * the glyph's shade from the pixels. MenuState carries the last drawn seconds from one call to the
 * next, so a test that expects a skipped redraw must keep the same state object.
 */
#include "screen/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/globals.h"
#include "program/layout.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/timing.h"
#include "support/golden.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// The date is fixed because the tests vary only the time of day.
constexpr LocalTime At(int hour, int minute, int second) {
  return {2024, 1, 15, 1, hour, minute, second, 0};
}

constexpr int kGlyphX = kClockText.x - kClockGlyphOffset;

// The time text in blue on the clock box.
std::string ShownTime(const Framebuffer& frame = Screen()) {
  return ReadText(frame, kClockText.x, kClockText.y, 8, kBlue);
}

// The shade drawn in black over the white block: "" for the plain block.
std::string ShownShade(const Framebuffer& frame = Screen()) {
  return ReadText(frame, kGlyphX, kClockText.y, 1, kBlack);
}

// Paints over the clock as a redraw of the menu bar does.
void CoverClock() {
  SetFillStyle(kSolidFill, kDarkGray);
  Bar(kGlyphX - 7, kMenuBar.y1, kMenuBar.x2, kMenuBar.y2);
}

void Tick(MenuState& state) {
  UpdateClock(kClockText.x, kClockText.y, state);
}

constexpr char kPlain[] = "";
constexpr char kLight[] = "\xB0";
constexpr char kMedium[] = "\xB1";
constexpr char kDark[] = "\xB2";

// The cases sit on both sides of each change of shade. The plain block runs from 8 to 16 h, light
// from 6 to 7 and 17 to 19, medium from 3 to 5 and 20 to 22, and dark from 23 over midnight to 2.
TEST(ClockTest, GlyphShadeFollowsTheHour) {
  struct Case {
    LocalTime time;
    const char* shown;
    const char* shade;
  };
  const std::vector<Case> cases = {
      {At(7, 59, 59), "07:59:59", kLight},   {At(8, 0, 0), "08:00:00", kPlain},
      {At(16, 59, 59), "16:59:59", kPlain},  {At(17, 0, 0), "17:00:00", kLight},
      {At(19, 59, 59), "19:59:59", kLight},  {At(20, 0, 0), "20:00:00", kMedium},
      {At(22, 59, 59), "22:59:59", kMedium}, {At(23, 0, 0), "23:00:00", kDark},
      {At(2, 59, 59), "02:59:59", kDark},    {At(3, 0, 0), "03:00:00", kMedium},
      {At(5, 59, 59), "05:59:59", kMedium},  {At(6, 0, 0), "06:00:00", kLight},
      {At(9, 5, 7), "09:05:07", kPlain},     {At(0, 0, 0), "00:00:00", kDark},
  };
  for (const Case& clock : cases) {
    SCOPED_TRACE(clock.shown);
    Session session(clock.time);
    session.OpenGraphics(false);
    MenuState state;
    Tick(state);
    EXPECT_EQ(ShownTime(), clock.shown);
    EXPECT_EQ(ShownShade(), clock.shade);
    for (int y = kClockText.y; y < kClockText.y + 8; ++y) {
      for (int x = kGlyphX; x < kGlyphX + 8; ++x) {
        // Each pixel of the 8 by 8 cell must belong to the block or its shade; another colour
        // would mean that the old background shows through.
        const int color = Screen().At(x, y);
        EXPECT_TRUE(color == kBlack || color == kWhite) << x << ", " << y << ": " << color;
      }
    }
    // Only the seconds are kept: "07:59:59" leaves "59".
    EXPECT_EQ(state.ClockText, Text(std::string(clock.shown).substr(6)));
    EXPECT_EQ(state.Hour, clock.time.hour);
    EXPECT_EQ(state.HourParseCode, 0);
  }
}

TEST(ClockTest, RedrawsOnlyWhenTheSecondsChange) {
  struct Step {
    const char* what;
    int wait_ms;
    const char* shown;  // "" when the call drew nothing
  };
  // The waits add up: 500 and 499 ms leave the clock 1 ms short of 09:05:08. A full minute then
  // leads to 09:06:08, whose seconds equal the stored "08", so nothing is drawn until 09:06:09.
  const std::vector<Step> steps = {
      {"first call", 0, "09:05:07"},           {"half a second later", 500, ""},
      {"last moment of that second", 499, ""}, {"next second", 1, "09:05:08"},
      {"again in the same second", 0, ""},     {"a whole minute later: same seconds", 60000, ""},
      {"one second more", 1000, "09:06:09"},
  };
  Session session(At(9, 5, 7));
  session.OpenGraphics(false);
  MenuState state;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Delay(step.wait_ms);
    Tick(state);
    EXPECT_EQ(ShownTime(), step.shown);
    // Wipes the time after each step; otherwise text left from an earlier draw would look like a
    // new one.
    CoverClock();
  }
}

TEST(ClockTest, RedrawLeavesItsGraphicsStateAndASkippedCallLeavesTheCallers) {
  Session session(At(12, 0, 0));
  session.OpenGraphics(false);
  MenuState state;
  Tick(state);
  const SurfaceState& after_redraw = Screen().State();
  EXPECT_EQ(after_redraw.color, kBlack);
  EXPECT_EQ(after_redraw.fill_pattern, kSolidFill);
  EXPECT_EQ(after_redraw.fill_color, kLightGray);
  EXPECT_EQ(after_redraw.justify_horizontal, 0);
  EXPECT_EQ(after_redraw.justify_vertical, 2);

  // These values differ from what a redraw leaves behind, so an unwanted redraw would show up in
  // the state.
  SetColor(5);
  SetFillStyle(9, 3);
  SetTextJustify(1, 1);
  // A copy is needed, as the live screen could change in the next call.
  const std::vector<std::uint8_t> before(Screen().Pixels().begin(), Screen().Pixels().end());
  // No time has passed since the first call, so this one must skip.
  Tick(state);
  const SurfaceState& after_skip = Screen().State();
  EXPECT_EQ(after_skip.color, 5);
  EXPECT_EQ(after_skip.fill_pattern, 9);
  EXPECT_EQ(after_skip.fill_color, 3);
  EXPECT_EQ(after_skip.justify_horizontal, 1);
  EXPECT_EQ(after_skip.justify_vertical, 1);
  EXPECT_TRUE(std::ranges::equal(Screen().Pixels(), before));
}

TEST(ClockTest, MainMenuAtNightMatchesGolden) {
  Session session(At(23, 30, 0));
  session.WriteConfig("", false);
  EXPECT_EQ(session.Run(""), Session::kScriptEnded);
  const Framebuffer& frame = session.Host().LastFrame();
  // The readers are given the host's last frame instead of their default, Screen().
  EXPECT_EQ(ShownTime(frame), "23:30:00");
  EXPECT_EQ(ShownShade(frame), kDark);
  EXPECT_TRUE(MatchesGolden("clock_night", frame));
}

}  // namespace
}  // namespace velmora
