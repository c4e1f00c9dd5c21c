/*
 * Runs the replay tool as a separate process in a temporary directory and judges it by exit code,
 * console text, standard error and the files it writes. A test normally writes the configuration
 * first, passes script words through Replay, then reads the output directory back. The exit codes
 * tell the outcomes apart: 0 for a finished session, 1 for a missing configuration, 64 for bad
 * usage and 65 for a script that runs out while a key is awaited.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config.h"
#include "gfx/png_writer.h"
#include "support/png_reader.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

const std::string kTool = VELMORA_REPLAY_TOOL;

// Ends without a line break because the result of the check continues the same line, either with
// the OK that opens kConfigRead or with the message for a missing file.
constexpr const char* kBanner =
    "\nVelmora II - informacni baze\n"
    "\xe2\x96\xa0 Kontrola souboru CFG ... ";
constexpr const char* kConfigRead =
    "OK\n"
    "\xe2\x96\xa0 Cteni hesla CFG ... OK\n"
    "\xe2\x96\xa0 Cteni nastaveni CFG ... ON\n";

class ReplayToolTest : public ::testing::Test {
 protected:
  // Must run before Replay in any test that expects the program to get past its configuration
  // check; the file goes into the directory that Replay passes as --dir.
  void WriteConfig() { WriteFileBytes(dir_ / kConfigFileName, ConfigFileBytes(Text(), true)); }

  // The script vector is appended as it stands after the two fixed options, so a test can also
  // pass further options such as --script or --start in it. The output directory lies inside dir_
  // and goes away with it.
  ToolResult Replay(const std::vector<std::string>& script, const std::string& out = "out") {
    std::vector<std::string> args = {"--dir", dir_.Path().string(), "--out", dir_ / out};
    args.insert(args.end(), script.begin(), script.end());
    return RunTool(kTool, args);
  }

  // False also for a file that could not be read as an indexed PNG, since the result is tested
  // before its size is used.
  bool IsScreenImage(const std::string& file) {
    const auto image = ReadIndexedPng(dir_ / file);
    return image && image->width == 640 && image->height == 480;
  }

  TempDir dir_;
};

TEST_F(ReplayToolTest, WithoutConfigFileShowsTheProgramsTranscriptAndExitCode) {
  const ToolResult result = Replay({});
  EXPECT_EQ(result.exit_code, 1) << result.err;
  // The whole output is compared, so nothing may follow the failed check.
  EXPECT_EQ(result.out, std::string(kBanner) + "NENALEZEN !!!\n");
  // The console stays exact; the file and the directory are told beside it.
  EXPECT_EQ(result.err, "velmora2: velmora2.cfg not found in " +
                            std::filesystem::canonical(dir_.Path()).string() +
                            " (it is looked for in the current directory only)\n");
}

// F10 and then a end the program, so whatever key follows them in the script is left over. The
// warning does not change the exit code, and a script that is used up exactly must leave standard
// error empty.
TEST_F(ReplayToolTest, WarnsOfKeysLeftOverWhenTheProgramEnds) {
  WriteConfig();
  struct Case {
    std::vector<std::string> script;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {{"wait:1500", "F10", "a"}, ""},
      {{"wait:1500", "F10", "a", "x"}, "1 key of the script left over"},
      // Taken before the end but never read count too; a wait is no key.
      {{"wait:1500", "F10", "a", "Esc", "F10", "wait:10", "Break"},
       "3 keys of the script left over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const ToolResult result = Replay(c.script);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (c.warning.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.err, "velmora2-replay: warning: the program ended with " + c.warning + "\n");
    }
  }
}

// Two runs of the same words must give the same console text and byte-identical images, so nothing
// that varies between runs may reach the output. final.png appears without a shot word asking for
// it.
TEST_F(ReplayToolTest, SessionEndsWithTheProgramAndRepeatsExactly) {
  WriteConfig();
  const ToolResult result = Replay({"wait:1500", "shot:menu", "F10", "a"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(result.out.starts_with(std::string(kBanner) + kConfigRead));
  EXPECT_TRUE(result.out.ends_with("\n\nKonec ...\n"));
  EXPECT_TRUE(IsScreenImage("out/menu.png"));
  EXPECT_TRUE(IsScreenImage("out/final.png"));

  // The same words from a script file, in another output directory.
  WriteFileBytes(dir_ / "session.keys", "# comment\nwait:1500 shot:menu\nF10 a\n");
  // A second output directory keeps the images of the first run for the comparison. In the script
  // file, a comment line is skipped and both spaces and line breaks separate words.
  const ToolResult again = Replay({"--script", dir_ / "session.keys"}, "again");
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out, result.out);
  EXPECT_EQ(ReadFileBytes(dir_ / "again/menu.png"), ReadFileBytes(dir_ / "out/menu.png"));
  EXPECT_EQ(ReadFileBytes(dir_ / "again/final.png"), ReadFileBytes(dir_ / "out/final.png"));
}

TEST_F(ReplayToolTest, TextWordWritesTheScreensTextBesideTheShots) {
  WriteConfig();
  // The text and the shot may share a name because they end up in different files, question.txt
  // and question.png; only a repeat within one kind is refused.
  const ToolResult result = Replay({"F10", "text:question", "shot:question", "a"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string text = ReadFileBytes(dir_ / "out/question.txt");
  EXPECT_TRUE(
      text.starts_with("  Soubor   Nastaveni    Pracovni nastroje   Informace   Ukonceni\n"
                       "                                Opravdu ukoncit?\n"
                       "                                      [A/N]\n"))
      << text;
  EXPECT_TRUE(text.ends_with("4: Zobrazeno hlavni menu\n5: Volba ukonceni programu ...\n")) << text;
  EXPECT_TRUE(IsScreenImage("out/question.png"));
}

// No key is given, so the program is still waiting when the words run out. The shot already taken
// and the final frame must be on disk all the same, and the console text stops before the closing
// lines.
TEST_F(ReplayToolTest, ScriptEndingWhileTheProgramWaitsKeepsWhatWasTaken) {
  WriteConfig();
  const ToolResult result = Replay({"shot:waiting"});
  EXPECT_EQ(result.exit_code, 65);
  EXPECT_NE(result.err.find("the script ended while the program waits for a key"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(result.out, std::string(kBanner) + kConfigRead);
  EXPECT_TRUE(IsScreenImage("out/waiting.png"));
  EXPECT_TRUE(IsScreenImage("out/final.png"));
}

// The message is only a part of the expected standard error, so the wording around it may change.
struct UsageCase {
  std::vector<std::string> args;
  std::string message;
};

TEST_F(ReplayToolTest, BadWordsAndOptionsAreUsageErrorsBeforeTheRun) {
  // With the configuration in place, a failure cannot come from its absence, which would give exit
  // code 1 instead of 64.
  WriteConfig();
  // The two --start cases fail at different checks: 2002-02-30 has the right form but is no
  // calendar day, while 2002-03-05 is a real day without the required time.
  const std::vector<UsageCase> cases = {
      {{"F13"}, "unknown key in script: \"F13\""},
      {{"shot:../escape"}, "bad shot name \"../escape\""},
      {{"shot:final"}, "\"final\" is kept for the final frame"},
      {{"shot:a", "shot:a"}, "\"a\" used twice"},
      {{"text:a", "text:a"}, "\"a\" used twice"},
      {{"text:.hidden"}, "bad shot name \".hidden\""},
      {{"--start", "2002-02-30 10:00:00"}, "no such time"},
      {{"--start", "2002-03-05"}, "--start takes \"YYYY-MM-DD HH:MM:SS\""},
      {{"--frob"}, "unknown option --frob"},
  };
  for (const UsageCase& usage : cases) {
    SCOPED_TRACE(usage.message);
    const ToolResult result = Replay(usage.args);
    EXPECT_EQ(result.exit_code, 64);
    EXPECT_NE(result.err.find(usage.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
    // A missing output directory shows that the arguments were rejected before anything was
    // written. The cases share dir_, so one that did create it would make the later ones fail too.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
  }
}

}  // namespace
}  // namespace velmora
