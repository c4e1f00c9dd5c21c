#include "app/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/globals.h"
#include "program/password.h"
#include "runtime/program_exit.h"
#include "support/run_until_exit.h"
#include "support/session.h"

namespace velmora {
namespace {

constexpr const char* kBanner = "\nVelmora II - informacni baze\n";

struct ConsoleRun {
  std::string transcript;
  int exit_code = -1;  // -1: the console phase went through
};

ConsoleRun RunConsolePhase(Session& session) {
  ConsoleRun run;
  // RunUntilExit gives no value when the calls return normally, which becomes -1 and so stays
  // distinct from exit code 0.
  run.exit_code = RunUntilExit([] {
                    CheckConfigFile();
                    ReadConfig();
                  }).value_or(-1);
  // Read after the run, so the text printed before an early exit is included.
  run.transcript = session.Host().Transcript();
  return run;
}

std::string ProgressLines(const char* password_result, const char* setting_result) {
  return std::string(kBanner) + "■ Kontrola souboru CFG ... OK\n■ Cteni hesla CFG ... " +
         password_result + "\n■ Cteni nastaveni CFG ... " + setting_result + "\n";
}

// No file is written to the session, so the check ends the program and the transcript stops before
// the lines ReadConfig would add.
TEST(ConfigTest, AMissingFileEndsTheProgramWithCode1AfterTheCheckLine) {
  Session session;
  const ConsoleRun run = RunConsolePhase(session);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.transcript, std::string(kBanner) + "■ Kontrola souboru CFG ... NENALEZEN !!!\n");
}

TEST(ConfigTest, TheFileIsFoundWhateverTheCaseOfItsName) {
  Session session;
  session.WriteRawConfig("");
  // Where file names are case-sensitive, only a search that ignores case still finds this one.
  std::filesystem::rename(session.Dir() / "velmora2.cfg", session.Dir() / "VELMORA2.CFG");
  EXPECT_EQ(RunConsolePhase(session).exit_code, -1);
}

TEST(ConfigTest, ThePausesAddUpToTheConsolePhasesLength) {
  Session session;
  session.WriteRawConfig("");
  RunConsolePhase(session);
  // 654 ms in all on the host's steady clock; a pause added, dropped or changed breaks the sum.
  EXPECT_EQ(session.Host().SteadyMs(), 99 + 111 + 111 + 333);
}

// The stored characters are the password's shifted up by the scramble offset.
std::string Stored(const std::string& password) {
  return std::string(ScramblePassword(Text(password)).View());
}

// A rejected line 1 is also told on standard error, in plain words.
TEST(ConfigTest, ReadsThePasswordAndTheDisplaySetting) {
  struct Case {
    const char* name;
    std::string file;
    const char* password_result;
    std::string password;
    const char* setting_result;
    std::string problem = {};
  };
  // Longer than a Text can keep: the expected password is its first 255 characters, 150 times 'a'
  // and then 105 times 'B'.
  const std::string letters300 = std::string(150, 'a') + std::string(150, 'B');
  const std::string no_password = ", so no password is set";
  const std::string blank = "velmora2: velmora2.cfg: line 1 holds a blank at character ";
  const std::string not_alphanumeric =
      "; the program expects letters and digits only" + no_password;
  const std::string lf_only =
      "velmora2: velmora2.cfg: line 1 ends with LF only; the program expects CR LF line ends" +
      no_password;
  const std::string bom =
      "velmora2: velmora2.cfg: line 1 starts with a byte order mark (UTF-8 saved with a "
      "signature); the program expects plain text without one" +
      no_password;
  const Case cases[] = {
      {"empty file", "", "OK", "", "OFF"},
      {"no password, log on", "\r\nTRUE\r\n", "OK", "", "ON"},
      {"password and log on", Stored("Heslo1") + "\r\nTRUE\r\n", "OK", "Heslo1", "ON"},
      {"a lone CR ends a line", Stored("abc") + "\rTRUE", "OK", "abc", "ON"},
      {"only line 1", Stored("abc"), "OK", "abc", "OFF"},
      {"trailing blank", Stored("abc") + " \r\nTRUE\r\n", "CHYBA !!!", "", "ON",
       blank + "4" + not_alphanumeric},
      {"blank inside", "ab cd\r\nTRUE\r\n", "CHYBA !!!", "", "ON", blank + "3" + not_alphanumeric},
      {"tab", "\tab\r\nTRUE\r\n", "CHYBA !!!", "", "ON", blank + "1" + not_alphanumeric},
      {"second character bad", "a-bcd\r\nTRUE\r\n", "CHYBA !!!", "", "ON",
       "velmora2: velmora2.cfg: line 1 holds a character outside letters and digits at "
       "character 2" +
           not_alphanumeric},
      {"small letters", "\r\ntrue\r\n", "OK", "", "OFF"},
      {"mixed letters", "\r\nTrue\r\n", "OK", "", "OFF"},
      {"blank before", "\r\n TRUE\r\n", "OK", "", "OFF"},
      {"blank after", "\r\nTRUE \r\n", "OK", "", "OFF"},
      {"line feeds only", Stored("abc") + "\nTRUE\n", "CHYBA !!!", "", "OFF", lf_only},
      {"line feeds only, no password", "\nTRUE\n", "CHYBA !!!", "", "OFF", lf_only},
      {"byte order mark", "\xEF\xBB\xBF" + Stored("abc") + "\r\nTRUE\r\n", "CHYBA !!!", "", "ON",
       bom},
      {"byte order mark and LF only", "\xEF\xBB\xBF\nTRUE\n", "CHYBA !!!", "", "OFF", bom},
      {"end mark in line 1", Stored("abc") + "\x1A" + "def\r\nTRUE\r\n", "OK", "abc", "OFF"},
      {"300 letters", Stored(letters300) + "\r\nTRUE\r\n", "OK", letters300.substr(0, 255), "ON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each case keeps files, transcript and problems from carrying over.
    Session session;
    session.WriteRawConfig(c.file);
    const ConsoleRun run = RunConsolePhase(session);
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_EQ(run.transcript, ProgressLines(c.password_result, c.setting_result));
    EXPECT_EQ(EntryPassword, Text(c.password));
    EXPECT_EQ(CommandDisplay, std::string(c.setting_result) == "ON");
    EXPECT_EQ(LogCounter, 0);
    const std::vector<std::string> problems = session.Host().Problems();
    EXPECT_EQ(problems,
              c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
  }
}

TEST(ConfigTest, DescramblingStopsAtTheFirstCharacterThatIsNotALetterOrDigit) {
  Text stored("bc-de");
  EXPECT_FALSE(DescramblePassword(stored));
  // The bad character is at index 2, counted from 0. The two characters before it are not checked,
  // as they may already have been changed.
  EXPECT_EQ(stored.Sub(2), Text("-de")) << "nothing after the bad character changes";
  Text empty;
  EXPECT_TRUE(DescramblePassword(empty));
}

// The edges of each range, their neighbours outside, and codes beyond 127
// whose low seven bits are a letter or digit.
TEST(ConfigTest, IsAlphanumericTakesOnlyAsciiLettersAndDigits) {
  // `code` is an int so that values above 127 can be listed without a sign problem. 0xC1, for
  // example, is 'A' with the top bit set and must not pass as a letter.
  struct Case {
    int code;
    bool alphanumeric;
  };
  const Case cases[] = {
      {'0', true},   {'9', true},  {'A', true},   {'Z', true},   {'a', true},   {'z', true},
      {'/', false},  {':', false}, {'@', false},  {'[', false},  {'`', false},  {'{', false},
      {0, false},    {' ', false}, {0x7F, false}, {0xB0, false}, {0xC1, false}, {0xE1, false},
      {0xFF, false}, {'-', false}, {'_', false},  {'.', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAlphanumeric(static_cast<std::uint8_t>(c.code)), c.alphanumeric) << c.code;
  }
}

}  // namespace
}  // namespace velmora
