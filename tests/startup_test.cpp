/*
 * Drives the program's start against a scripted host and checks what it leaves behind: exit code,
 * console transcript, log rows on the screen and the log counter. The two tests of a failing start
 * go through the whole session and read the console, since those starts end before a frame is
 * presented. The others call StartUp, which runs just the three start steps, and read the result
 * back from the screen's pixels. A test that needs a configuration, a clock or key input sets it
 * up before the start, because the start consumes it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "access/graphics_startup.h"
#include "app/config.h"
#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/program_exit.h"
#include "support/golden.h"
#include "support/run_until_exit.h"
#include "support/screen_reading.h"
#include "support/session.h"

namespace velmora {
namespace {

// getline drops the newline and adds no empty line after a final one, so "a\nb\n" and "a\nb" both
// give two lines. A test that cares about the last newline has to look at the transcript itself.
std::vector<std::string> ConsoleLines(const std::string& transcript) {
  std::vector<std::string> lines;
  std::istringstream stream(transcript);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The program's start on its own, up to the main menu: the exit code when it
// ends the program instead.
std::optional<int> StartUp() {
  // A nullopt result means that all three steps returned, because a ProgramExit from an earlier
  // step skips the later ones.
  return RunUntilExit([] {
    CheckConfigFile();
    ReadConfig();
    StartGraphics();
  });
}

TEST(StartupTest, MissingConfigurationFileEndsWithCode1) {
  Session session;
  EXPECT_EQ(session.Run(""), 1);
  const std::vector<std::string> lines = ConsoleLines(session.Host().Transcript());
  // An assertion that stops the test, since the lines are indexed below and a shorter transcript
  // would be read out of range.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[2], "\u25A0 Kontrola souboru CFG ... NENALEZEN !!!");
  EXPECT_EQ(session.Host().PresentCount(), 0);
}

TEST(StartupTest, NoDisplayEndsWithCode2BelowTheProgressLines) {
  Session session;
  session.WriteConfig("", true);
  session.Host().SetDisplayAvailable(false);
  EXPECT_EQ(session.Run(""), 2);
  const std::vector<std::string> lines = ConsoleLines(session.Host().Transcript());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "\u25A0 Kontrola souboru CFG ... OK");
  EXPECT_EQ(lines[3], "\u25A0 Cteni hesla CFG ... OK");
  EXPECT_EQ(lines[4], "\u25A0 Cteni nastaveni CFG ... ON");
  EXPECT_EQ(lines[5], "CHYBA: Nelze aktivovat graficky mod !");
  // ConsoleLines hides whether the last line was terminated, so the newline after the error
  // message is checked here.
  EXPECT_TRUE(session.Host().Transcript().ends_with("!\n"));
  EXPECT_EQ(session.Host().PresentCount(), 0);
  EXPECT_FALSE(session.Host().DisplayOpen());
}

TEST(StartupTest, LogShowsWhatTheConfigurationSet) {
  struct Case {
    const char* label;
    const char* password;
    const char* keys;
    // All nine log rows, oldest first. Messages fill the strip from the bottom, so blanks lead:
    // five blanks and four messages with a password, six and three without.
    std::vector<std::string> log;
    int counter;
  };
  const std::vector<Case> cases = {
      {"password set",
       "Heslo7",
       "type:Heslo7 Enter",
       {"", "", "", "", "", "1: Zobrazovani prikazu aktivni", "2: Heslo aktivni",
        "3: Heslo zadano a prijmuto", "4: Vstup do programu: 5.3.2002 (Utery)"},
       4},
      {"no password",
       "",
       "",
       {"", "", "", "", "", "", "1: Zobrazovani prikazu aktivni", "2: Heslo neaktivni",
        "3: Vstup do programu: 5.3.2002 (Utery)"},
       3},
  };
  for (const Case& start : cases) {
    SCOPED_TRACE(start.label);
    Session session;
    session.WriteConfig(start.password, true);
    session.Host().Add(ParseScript(start.keys));
    EXPECT_EQ(StartUp(), std::nullopt);
    EXPECT_EQ(LogRows(Screen()), start.log);
    // The counter equals the number in front of the newest message: 4 with a password, 3 without.
    EXPECT_EQ(LogCounter, start.counter);
    // The start has to be done with the configuration file by the time it returns.
    EXPECT_EQ(CfgFile.stream, nullptr);
  }
}

TEST(StartupTest, LogOffLogsNothingButTheGateStillAsks) {
  struct Case {
    const char* label;
    const char* password;
    const char* keys;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"password set", "Heslo7", "type:Heslo7 Enter", "Spravne heslo!"},
      {"no password", "", "", ""},
  };
  for (const Case& start : cases) {
    SCOPED_TRACE(start.label);
    Session session;
    session.WriteConfig(start.password, false);
    session.Host().Add(ParseScript(start.keys));
    EXPECT_EQ(StartUp(), std::nullopt);
    EXPECT_EQ(LogCounter, 0);
    // With the log off the counter stays at 0 and these two cells show dots in colour 15.
    EXPECT_EQ(ReadText(Screen(), 20, 406, 2, 15), "..");
    // The expected text fills all 14 cells exactly. ReadText drops trailing blanks, so a field
    // with nothing in colour 2 reads as the empty string of the second case.
    EXPECT_EQ(ReadText(Screen(), 265, 116, 14, 2), start.field);
    EXPECT_EQ(CfgFile.stream, nullptr);
  }
}

TEST(StartupTest, EntryDateLineNamesTheDayInCzech) {
  struct Case {
    LocalTime start;
    const char* line;
  };
  // The fourth number is the weekday, from 0 for Nedele to 6 for Sobota. The rows cover each
  // weekday, and also a leap day and the first and last day of a year.
  const std::vector<Case> cases = {
      {{2002, 3, 3, 0, 10, 0, 0, 0}, "3: Vstup do programu: 3.3.2002 (Nedele)"},
      {{2002, 3, 4, 1, 10, 0, 0, 0}, "3: Vstup do programu: 4.3.2002 (Pondeli)"},
      {{2002, 3, 5, 2, 10, 0, 0, 0}, "3: Vstup do programu: 5.3.2002 (Utery)"},
      {{2002, 3, 6, 3, 10, 0, 0, 0}, "3: Vstup do programu: 6.3.2002 (Streda)"},
      {{2024, 2, 29, 4, 10, 0, 0, 0}, "3: Vstup do programu: 29.2.2024 (Ctvrtek)"},
      {{2021, 1, 1, 5, 10, 0, 0, 0}, "3: Vstup do programu: 1.1.2021 (Patek)"},
      {{2023, 9, 9, 6, 10, 0, 0, 0}, "3: Vstup do programu: 9.9.2023 (Sobota)"},
      {{2024, 12, 31, 2, 10, 0, 0, 0}, "3: Vstup do programu: 31.12.2024 (Utery)"},
  };
  for (const Case& day : cases) {
    SCOPED_TRACE(day.line);
    Session session(day.start);
    session.WriteConfig("", true);
    EXPECT_EQ(StartUp(), std::nullopt);
    // Row 8 is the last of the nine and holds the newest message. Without a password it is the
    // third one logged, hence the "3:" in the expected lines.
    EXPECT_EQ(LogRows(Screen())[8], day.line);
  }
}

TEST(StartupTest, DateIsReadAfterTheGate) {
  // The clock starts one second before midnight on New Year's Eve and the script waits before it
  // types the password. A date read before the gate would still give 31.12.2024; the expected line
  // has the next day, year and weekday.
  Session session({2024, 12, 31, 2, 23, 59, 59, 0});
  session.WriteConfig("Heslo7", true);
  session.Host().Add(ParseScript("wait:2000 type:Heslo7 Enter"));
  EXPECT_EQ(StartUp(), std::nullopt);
  EXPECT_EQ(LogRows(Screen())[8], "4: Vstup do programu: 1.1.2025 (Streda)");
}

TEST(StartupTest, LogLayoutWithoutPasswordMatchesGolden) {
  Session session;
  session.WriteConfig("", true);
  EXPECT_EQ(StartUp(), std::nullopt);
  // LogRows sees white glyphs in the log strip only; the golden compares every pixel of the frame,
  // so it also holds the surroundings of the text.
  EXPECT_TRUE(MatchesGolden("startup_log_layout", Screen()));
}

}  // namespace
}  // namespace velmora
