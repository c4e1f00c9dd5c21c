/*
 * Checks the message log by reading its strip of nine rows back from the screen, as text and pixel
 * by pixel, and by watching LogCounter. A message enters at the bottom under the next number and
 * moves the older ones up. Each test opens the graphics and draws the workspace before it logs
 * anything; with the log off, neither the strip nor the counter may change.
 */
#include "screen/message_log.h"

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
#include "screen/workspace.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// The text repeats the number that the log should give the line, so a row with the wrong message
// stands out.
std::string Message(int number) {
  return "Zprava " + std::to_string(number);
}

// The strip as it should read with messages `first` to `last` shown.
std::vector<std::string> Shown(int first, int last) {
  // Unused rows are empty and come first: Shown(1, 2) gives seven empty rows, then "1: Zprava 1"
  // and "2: Zprava 2". A range of more than nine messages would make this count negative.
  std::vector<std::string> rows(9 - (last - first + 1));
  for (int number = first; number <= last; ++number) {
    rows.push_back(std::to_string(number) + ": " + Message(number));
  }
  return rows;
}

TEST(MessageLogTest, NewestLineAtTheBottomAndTheTenthPushesOutTheFirst) {
  Session session;
  session.OpenGraphics(true);
  DrawWorkspace();
  // After message 10 the range shown is max(1, 10 - 8) = 2 to 10.
  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE("after message " + std::to_string(number));
    LogMessage(Text(Message(number)));
    EXPECT_EQ(LogCounter, number);
    // The first nine fill the strip from the bottom; the tenth pushes out the first.
    EXPECT_EQ(LogRows(Screen()), Shown(std::max(1, number - 8), number));
  }
  // LogMessage leaves these drawing settings behind, so whatever draws next without setting its
  // own inherits them.
  const SurfaceState& state = Screen().State();
  EXPECT_EQ(state.color, 15);
  EXPECT_EQ(state.fill_pattern, 1);
  EXPECT_EQ(state.fill_color, 0);
  EXPECT_EQ(state.justify_horizontal, 0);
  EXPECT_EQ(state.justify_vertical, 0);
}

TEST(MessageLogTest, LineIsTheNumberAColonAndTheMessage) {
  // The letters run through the alphabet, so a line cut at the wrong place reads differently.
  const std::string long_message = [] {
    std::string text;
    for (int i = 0; i < 255; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
  }();
  struct Case {
    const char* label;
    int counter_before;
    std::string message;
    std::string shown;
  };
  // The last column is what can be read back: the space after the colon does not show when the
  // message is empty.
  const std::vector<Case> cases = {
      {"first message", 0, "Zobrazovani prikazu aktivni", "1: Zobrazovani prikazu aktivni"},
      {"empty message", 0, "", "1:"},
      {"counter past nine", 41, "Heslo aktivni", "42: Heslo aktivni"},
      // The screen ends long before the 255 characters do.
      {"255 characters", 0, long_message, "1: " + long_message.substr(0, 76)},
  };
  for (const Case& log : cases) {
    SCOPED_TRACE(log.label);
    Session session;
    session.OpenGraphics(true);
    DrawWorkspace();
    LogCounter = log.counter_before;
    LogMessage(Text(log.message));
    // Index 8 is the bottom row, where the newest line stands.
    EXPECT_EQ(LogRows(Screen())[8], log.shown);
    EXPECT_EQ(LogCounter, log.counter_before + 1);
  }
}

TEST(MessageLogTest, RowsAreWhiteOnBlackAndTheRowBelowStaysBlack) {
  Session session;
  session.OpenGraphics(true);
  DrawWorkspace();
  // Whatever the strip held before is gone once nine lines have been written.
  SetFillStyle(kSolidFill, kMagenta);
  Bar(kLogLeft, kLogFirstRowTop, kLogRight, kLogTextBaseline);
  // Descenders reach the lowest pixel row of a line; capitals and digits fill
  // the rest of the width on the last message.
  for (int number = 1; number <= 11; ++number) LogMessage(Text("gypsy jpg " + Message(number)));
  LogMessage(Text(std::string(100, 'W')));
  for (int y = kLogFirstRowTop; y <= kLogTextBaseline; ++y) {
    for (int x = kLogLeft; x <= kLogRight; ++x) {
      const int color = Screen().At(x, y);
      // ASSERT stops at the first wrong pixel instead of reporting each one.
      ASSERT_TRUE(color == kBlack || color == kWhite) << x << ", " << y << ": " << color;
      if (y == kLogTextBaseline) {
        ASSERT_EQ(color, kBlack) << x;
      }
    }
  }
  // The row of W is message 12 at the bottom, so message 11 has moved up to index 7.
  EXPECT_EQ(LogRows(Screen())[7], "11: gypsy jpg Zprava 11");
}

TEST(MessageLogTest, LogOffChangesNeitherTheScreenNorTheCounter) {
  Session session;
  session.AddRecord("prvni.txt");
  session.OpenGraphics(false);
  DrawWorkspace();
  // Starting from 5 shows a reset to 0 as well as an increment.
  LogCounter = 5;
  const std::vector<std::uint8_t> before(Screen().Pixels().begin(), Screen().Pixels().end());
  const SurfaceState state_before = Screen().State();
  for (int number = 1; number <= 12; ++number) LogMessage(Text(Message(number)));
  EXPECT_TRUE(std::ranges::equal(Screen().Pixels(), before));
  EXPECT_EQ(Screen().State().color, state_before.color);
  EXPECT_EQ(Screen().State().justify_vertical, state_before.justify_vertical);
  EXPECT_EQ(LogCounter, 5);
}

}  // namespace
}  // namespace velmora
