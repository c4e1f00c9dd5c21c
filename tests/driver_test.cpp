#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "support/layout_names.h"
#include "support/session.h"

namespace velmora {
namespace {

void Configure(Session& session, std::string_view password, bool log_on) {
  session.WriteConfig(password, log_on);
  session.AddRecord("ADRESY.DAT");
}

class DriverTest : public ::testing::TestWithParam<bool> {};

TEST_P(DriverTest, ConfirmedEndWritesTheClosingLines) {
  const bool log_on = GetParam();
  Session session;
  Configure(session, "", log_on);
  ASSERT_EQ(session.Run("F10 a"), 0);
  const std::string closing = std::string("Cteni nastaveni CFG ... ") + (log_on ? "ON" : "OFF") +
                              "\n" + "\n" + "Konec ...\n";
  EXPECT_TRUE(session.Host().Transcript().ends_with(closing)) << session.Host().Transcript();
  EXPECT_EQ(session.Host().ConsoleClears(), 1);
  EXPECT_FALSE(session.Host().DisplayOpen());
  EXPECT_FALSE(GraphicsOpen());
}

// A main loop started under a dialog flag would neither log, nor select
// "Soubor", nor (with the listing) repaint the panel over the password box;
// a centring flag would move the titles. So after the password gate the
// screen above the log strip is the one of a start without a password.
TEST_P(DriverTest, MainLoopStartsWithoutDialogAfterThePasswordGate) {
  const bool log_on = GetParam();
  const int last_row = log_on ? 402 : kScreenHeight - 1;
  std::unique_ptr<Framebuffer> plain;
  {
    Session session;
    Configure(session, "", log_on);
    ASSERT_EQ(session.Run("shot:start-up wait:10"), Session::kScriptEnded);
    plain = std::make_unique<Framebuffer>(Screen());
  }
  Session session;
  Configure(session, "tajne7", log_on);
  ASSERT_EQ(session.Run("type:tajne7 Enter shot:start-up wait:10"), Session::kScriptEnded);
  for (int y = 0; y <= last_row; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(Screen().At(x, y), plain->At(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
  // Three start-up lines with a password, the entry date, the main menu.
  EXPECT_EQ(LogCounter, log_on ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DriverTest, ::testing::Bool(), LayoutCaseName);

struct BreakCase {
  const char* name;
  const char* script;
};

class DriverBreakTest : public ::testing::TestWithParam<std::tuple<BreakCase, bool>> {};

TEST_P(DriverBreakTest, CtrlBreakEndsWith255) {
  const auto& [ctrl_break, log_on] = GetParam();
  Session session;
  Configure(session, "", log_on);
  ASSERT_EQ(session.Run(ctrl_break.script), 255);
  EXPECT_EQ(session.Host().Shots().size(), 1u) << "the break came before the dialog waited";
  const std::string& transcript = session.Host().Transcript();
  // Right after the last progress line: nothing was written in graphics mode.
  EXPECT_TRUE(transcript.ends_with(std::string(log_on ? "ON" : "OFF") + "\n^C\n")) << transcript;
  EXPECT_EQ(session.Host().ConsoleClears(), 0) << "the report would be wiped";
  EXPECT_FALSE(session.Host().DisplayOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Places, DriverBreakTest,
    // Keys come as soon as the program looks, even during start-up's pauses;
    // the shots hold the break back until the program waits in the dialog.
    ::testing::Combine(::testing::Values(BreakCase{"MainMenu", "Right shot:moved Break"},
                                         // The keys typed with the break are dropped.
                                         BreakCase{"KeysTypedAhead", "shot:start-up Break F10 a"},
                                         BreakCase{"ExitQuestion", "F10 shot:question Break"},
                                         BreakCase{"Submenu", "i shot:submenu Break"},
                                         BreakCase{"InformationBox", "i o shot:box Break"}),
                       ::testing::Bool()),
    CaseAndLayoutName<BreakCase>);

}  // namespace
}  // namespace velmora
