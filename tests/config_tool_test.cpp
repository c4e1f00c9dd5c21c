/*
 * Runs the built configuration tool as a separate process, with the password on its standard
 * input, and judges it by exit code, output and the file it leaves. Where the result matters to
 * the program, ReadAsProgram loads the same file with the program's own code, so tool and program
 * are held to one format. The later tests cover overlong input, outputs that are not regular
 * files, name lengths and signals during a write; there a refusal or interruption must leave the
 * directory as it was.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/config.h"
#include "deployment.h"
#include "program/globals.h"
#include "program/password.h"
#include "support/session.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

const std::string kTool = VELMORA_CONFIG_TOOL;

// Letters and digits whose stored form is a letter or digit too, in code order.
std::string AcceptableCharacters() {
  std::string characters;
  // The bound keeps the shifted code within one byte, so the cast below cannot wrap round to a
  // letter or digit.
  for (int code = 0; code + deployment::kScrambleOffset < 256; ++code) {
    if (IsAlphanumeric(static_cast<std::uint8_t>(code)) &&
        IsAlphanumeric(static_cast<std::uint8_t>(code + deployment::kScrambleOffset))) {
      // A letter or digit near the end of its range can drop out here: with an offset of 1, '9'
      // would be stored as ':'.
      characters += static_cast<char>(code);
    }
  }
  return characters;
}

std::string UnusableCharacters() {
  std::string characters;
  for (int code = 0; code < 256; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    // Letters and digits that a user may type but whose shifted form the program would reject when
    // reading the file.
    if (IsAlphanumeric(character) &&
        AcceptableCharacters().find(static_cast<char>(code)) == std::string::npos) {
      characters += static_cast<char>(code);
    }
  }
  return characters;
}

std::string StoredLine(const std::string& password) {
  return std::string(ScramblePassword(Text(password)).View());
}

int FileMode(const std::string& path) {
  struct stat status {};
  // The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
  // gives -1, which equals no mode.
  return stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

// What the program itself reads from velmora2.cfg in the session's directory.
void ReadAsProgram() {
  // Clears what an earlier read left in the globals; a stale password could otherwise make a
  // failed read look right.
  ResetGlobals();
  CheckConfigFile();
  ReadConfig();
  // Closed here because tests call this repeatedly, with a rewritten file each time.
  CloseTextFile(CfgFile);
}

TEST(ConfigToolTest, EveryAcceptablePasswordReadsBackAsWritten) {
  const std::string all = AcceptableCharacters();
  // The edge cases first: no password, then the lowest and the highest acceptable character alone.
  std::vector<std::string> passwords = {"", all.substr(0, 1), all.substr(all.size() - 1)};
  // 22-character passwords that together hold every acceptable character.
  for (std::size_t start = 0; start < all.size(); start += 22) {
    // Each piece starts 22 characters after the last one, and a short final piece is filled up
    // from the front. With 50 characters, the piece from 44 would take 6 and then the first 16
    // again. 22 is also the most the entry field holds.
    passwords.push_back((all.substr(start) + all).substr(0, 22));
  }
  Session session;
  // The file must lie in the session's directory, since ReadAsProgram passes no path.
  const std::string path = (session.Dir() / kConfigFileName).string();
  for (std::size_t i = 0; i < passwords.size(); ++i) {
    const std::string& password = passwords[i];
    // Alternates, so that both log settings are written and read back.
    const bool log_on = i % 2 == 0;
    SCOPED_TRACE("password \"" + password + "\", log " + (log_on ? "on" : "off"));
    const ToolResult result =
        RunTool(kTool, {"--password-stdin", "--output", path, "--log", log_on ? "on" : "off"},
                password + "\n");
    // Without a written file the reading below would end or mislead, so a failure stops the test.
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(FileMode(path), 0600);
    const std::string bytes = ReadFileBytes(path);
    const std::string line1 = bytes.substr(0, bytes.find("\r\n"));
    EXPECT_EQ(bytes, line1 + "\r\n" + (log_on ? "TRUE" : "FALSE") + "\r\n");
    ReadAsProgram();
    EXPECT_EQ(EntryPassword, Text(password));
    EXPECT_EQ(CommandDisplay, log_on);
  }
}

// The carriage return must be removed along with the line feed, as it would otherwise count as a
// password character that is neither letter nor digit. With no --output, the tool writes into the
// directory it is run in, here the session's.
TEST(ConfigToolTest, TakesALineEndingInCarriageReturnLineFeed) {
  Session session;
  const std::string password = AcceptableCharacters().substr(3, 5);
  const ToolResult result =
      RunTool(kTool, {"--password-stdin", "--log=on"}, password + "\r\n", session.Dir());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ReadAsProgram();
  EXPECT_EQ(EntryPassword, Text(password));
  EXPECT_TRUE(CommandDisplay);
}

TEST(ConfigToolTest, WritesTheCurrentDirectorysFilePrivatelyWithTheLogOff) {
  const TempDir dir;
  const std::string path = dir / kConfigFileName;
  WriteFileBytes(path, "old\r\nTRUE\r\n");
  // Set explicitly, because the mode of a newly created file depends on the umask. The test needs
  // a file that others can read, to see that the new one is private all the same.
  chmod(path.c_str(), 0644);
  const ToolResult result = RunTool(kTool, {"--password-stdin"}, "\n", dir.Path());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFileBytes(path), "\r\nFALSE\r\n");
  EXPECT_EQ(FileMode(path), 0600);
}

TEST(ConfigToolTest, ReportsWhatItWroteButNeverThePassword) {
  struct Case {
    std::string password;
    std::vector<std::string> args;
    std::string report;
  };
  const std::vector<Case> cases = {
      {"", {}, ": no password, message log OFF\n"},
      {"Heslo1", {"--log", "on"}, ": a password of 6 characters, message log ON\n"},
      {"A", {"--log=off"}, ": a password of 1 character, message log OFF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    const TempDir dir;
    const std::string path = dir / "my.cfg";
    std::vector<std::string> args = {"--password-stdin", "--output", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult result = RunTool(kTool, args, c.password + "\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The whole output is compared, so an extra line would fail too; "1 character" also checks the
    // singular.
    EXPECT_EQ(result.out, "wrote " + path + c.report);
    if (!c.password.empty()) {
      // Left out for the empty password, which find would report at position 0 in any text.
      EXPECT_EQ(result.out.find(c.password), std::string::npos);
    }
  }
}

// `reason` is only a part of the error message, so the text around it may change.
struct Refusal {
  std::string password;
  std::string reason;
};

TEST(ConfigToolTest, RefusesPasswordsTheProgramOrTheGateCannotTake) {
  // Positions count from 1 and in bytes: the accented letter in the third password takes two
  // bytes, and the first of them is character 5. The last entry is one character over the field's
  // 22.
  std::vector<Refusal> refusals = {
      {"Tajne-heslo", "character 6 is not a letter or digit"},
      {"Tajne heslo", "character 6 is not a letter or digit"},
      {"Tajn\xc3\xa9", "character 5 is not a letter or digit"},
      {"Tajne\t", "character 6 is not a letter or digit"},
      {std::string(23, AcceptableCharacters()[0]), "has 23 characters; the entry field holds 22"},
  };
  for (const char unusable : UnusableCharacters()) {
    // Five good characters come first, so the reported position must be 6.
    refusals.push_back({std::string(5, AcceptableCharacters()[0]) + unusable,
                        "character 6 would be stored as a character that is not a letter or "
                        "digit"});
  }
  const TempDir dir;
  const std::string path = dir / kConfigFileName;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE("password \"" + refusal.password + "\"");
    const ToolResult result =
        RunTool(kTool, {"--password-stdin", "--output", path}, refusal.password + "\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(refusal.reason), std::string::npos) << result.err;
    // The error text must name the position without repeating the password.
    EXPECT_EQ(result.err.find(refusal.password), std::string::npos) << "shows the password";
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

struct UsageCase {
  std::vector<std::string> args;
  std::string message;
};

// Every case must end with 64, the usage code of sysexits.h, and not with the 1 used for refused
// data. The tool runs in an empty directory without an --output that could take effect, so a file
// written in spite of the error would appear there under the default name.
TEST(ConfigToolTest, UsageErrorsWriteNothing) {
  const std::vector<UsageCase> cases = {
      {{"Tajne"}, "never taken from the command line"},
      {{"--log", "maybe"}, "--log takes on or off"},
      {{"--password-stdin", "--output"}, "--output needs a value"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--check", kConfigFileName, "--log", "on"}, "--check takes no other option"},
      {{}, "standard input is not a terminal; use --password-stdin"},
  };
  const TempDir dir;
  for (const UsageCase& usage : cases) {
    SCOPED_TRACE(usage.message);
    const ToolResult result = RunTool(kTool, usage.args, "Tajne\n", dir.Path());
    EXPECT_EQ(result.exit_code, 64);
    EXPECT_NE(result.err.find(usage.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / kConfigFileName));
  }
}

// Holds both views of one file: the tool's report, and the password length and log setting that
// the program itself ends up with.
struct CheckCase {
  std::string bytes;
  std::string report;
  std::size_t program_password_length;
  bool program_log_on;
};

TEST(ConfigToolTest, CheckReportsWhatTheProgramReads) {
  const std::string all = AcceptableCharacters();
  // The common end of the two notes on passwords that the program loads but nobody can enter.
  constexpr const char* kLockedOut =
      ": it can never be typed, and the program ends after three wrong attempts\n";
  // A password may be valid in the file and still be unusable at the entry field: 23 letters are
  // one too many, and a stored "0" descrambles to a character below the digits. Both count as set
  // and only earn a note. In the case with LF only, the file has no second line, so the log is OFF
  // in spite of the TRUE.
  const std::vector<CheckCase> cases = {
      {"\r\nTRUE\r\n", "password: none\nlog: ON\n", 0, true},
      {StoredLine(all.substr(0, 6)) + "\r\nFALSE\r\n", "password: set (6 characters)\nlog: OFF\n",
       6, false},
      {"ab:cd\r\nTRUE\r\n",
       "password: rejected: line 1 holds a character outside letters and digits at character 3; "
       "the program expects letters and digits only, so no password is set\nlog: ON\n",
       0, true},
      {StoredLine(all.substr(0, 3)) + "\nTRUE\n",
       "password: rejected: line 1 ends with LF only; the program expects CR LF line ends, so no "
       "password is set\nlog: OFF\n",
       0, false},
      {StoredLine(std::string(23, all[0])) + "\r\ntrue\r\n",
       std::string("password: set (23 characters)\nnote: the entry field holds 22 characters") +
           kLockedOut + "log: OFF\n",
       23, false},
      // '0' is the lowest digit, so what it stores is below the digits.
      {"0",
       std::string("password: set (1 character)\nnote: character 1 is not a letter or digit, "
                   "which the entry field does not take") +
           kLockedOut + "log: OFF\n",
       1, false},
  };
  Session session;
  const std::string path = (session.Dir() / kConfigFileName).string();
  for (const CheckCase& check : cases) {
    SCOPED_TRACE(check.report);
    WriteFileBytes(path, check.bytes);
    const ToolResult result = RunTool(kTool, {"--check", path});
    // Even a rejected password gives 0, since the check did its work; a missing file, tested
    // below, gives 1.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, check.report);
    ReadAsProgram();
    EXPECT_EQ(EntryPassword.Length(), check.program_password_length);
    EXPECT_EQ(CommandDisplay, check.program_log_on);
  }
}

TEST(ConfigToolTest, CheckOfAMissingFileFails) {
  const TempDir dir;
  const ToolResult result = RunTool(kTool, {"--check", dir / kConfigFileName});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("file not found"), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

std::vector<std::string> EntryNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted to be comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Either `input_file` names an existing source, or `bytes` are first written to a file.
struct LongLineCase {
  const char* label;
  std::string input_file;  // empty: `bytes` written to a file
  std::string bytes;
};

// Old versions held the whole line: a line from /dev/zero never ends.
TEST(ConfigToolTest, RefusesAnOverlongInputLineInConstantMemory) {
  const TempDir dir;
  const std::vector<LongLineCase> cases = {
      {"257 bytes", "", std::string(257, 'a') + "\n"},
      {"257 bytes before CR LF", "", std::string(257, 'a') + "\r\n"},
      {"16 MiB without a line end", "", std::string(16 << 20, 'a')},
      {"endless zeros", "/dev/zero", ""},
  };
  // Against the tool's own footprint, which sanitizers inflate several times.
  WriteFileBytes(dir / "short", "abc\n");
  // An ordinary short run to measure against. It writes base.cfg, so that out.cfg stays absent and
  // its appearance later would mean a failure.
  const long baseline_kb = RunWatched(kTool, {"--password-stdin", "--output", dir / "base.cfg"},
                                      dir / "short", [](pid_t) {})
                               .max_rss_kb;
  for (const LongLineCase& line : cases) {
    SCOPED_TRACE(line.label);
    std::filesystem::path input = line.input_file;
    if (input.empty()) {
      input = dir / "input";
      WriteFileBytes(input, line.bytes);
    }
    const WatchedRun result =
        RunWatched(kTool, {"--password-stdin", "--output", dir / "out.cfg"}, input, [](pid_t) {});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("the input line is longer than 256 bytes"), std::string::npos)
        << result.err;
    // The allowance of 8 MiB is half of the 16 MiB line, so a tool that kept that line in memory
    // would exceed it.
    EXPECT_LT(result.max_rss_kb, baseline_kb + 8L * 1024);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cfg"));
  }
  // 256 bytes are read (and then refused as a password, not as a line).
  const ToolResult result =
      RunTool(kTool, {"--password-stdin", "--output", dir / "out.cfg"}, std::string(256, 'a'));
  // The line limit is exact: 256 bytes pass it and meet the password's own length limit instead,
  // where 257 are refused as a line.
  EXPECT_NE(result.err.find("the password has 256 characters"), std::string::npos) << result.err;
}

// `label` names the case in the test's output and `kind` is the word expected in the error. They
// differ for the link, which is described by what it points to.
struct SpecialOutput {
  const char* label;
  std::string kind;  // as the refusal names it
  // A plain function pointer is enough, because the lambdas below capture nothing.
  void (*make)(const std::string& path);
};

TEST(ConfigToolTest, RefusesAnOutputThatIsNotARegularFile) {
  std::vector<SpecialOutput> outputs = {
      {"FIFO", "FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
      {"directory", "directory",
       [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"socket", "socket",
       [](const std::string& path) {
         const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // One byte less than the field is copied into a zeroed structure, so the path always ends
         // in a zero.
         std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
         // Binding is what creates the socket's entry in the directory; it remains after the
         // descriptor is closed.
         EXPECT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         close(sock);
       }},
      {"link to a FIFO", "FIFO",
       [](const std::string& path) {
         mkfifo((path + "-target").c_str(), 0600);
         std::filesystem::create_symlink(path + "-target", path);
       }},
  };
  // A private null device stands for the system's.
  if (geteuid() == 0) {
    // Creating a device node needs privileges, so this case is added only when the tests run as
    // root.
    outputs.push_back({"device", "device", [](const std::string& path) {
                         mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3));
                       }});
  }
  for (const SpecialOutput& output : outputs) {
    SCOPED_TRACE(output.label);
    const TempDir dir;
    const std::string path = dir / "velmora2.cfg";
    output.make(path);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Taken after make, so the link's "-target" file belongs to the expected entries.
    const std::vector<std::string> entries = EntryNames(dir.Path());
    // The tool has to look at the type before it opens the output in the ordinary way: opening a
    // FIFO for writing waits for a reader, and there is none.
    const ToolResult result = RunTool(kTool, {"--password-stdin", "--output", path}, "Abc\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("is a " + output.kind + ", not a regular file"), std::string::npos)
        << result.err;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // An unchanged inode shows that the object was not replaced by a new one of the same kind and
    // mode.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(EntryNames(dir.Path()), entries);
  }
}

// 255 bytes is the usual limit for one name. Lengths just below it matter because a temporary name
// made by lengthening the output's would go over: 250 and a suffix of 6 make 256. The final file
// must still appear under its full name.
TEST(ConfigToolTest, WritesNamesUpToTheFileSystemsLimit) {
  const TempDir dir;
  for (const std::size_t length : {249, 250, 255}) {
    SCOPED_TRACE(length);
    const std::string path = dir / std::string(length, 'v');
    const ToolResult result = RunTool(kTool, {"--password-stdin", "--output", path}, "Abc\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(FileMode(path), 0600);
    EXPECT_EQ(ReadFileBytes(path), StoredLine("Abc") + "\r\nFALSE\r\n");
    std::filesystem::remove(path);
    // With the output removed, whatever is left would be a forgotten temporary file.
    EXPECT_TRUE(EntryNames(dir.Path()).empty());
  }
  const ToolResult result =
      RunTool(kTool, {"--password-stdin", "--output", dir / std::string(256, 'v')}, "Abc\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("File name too long"), std::string::npos) << result.err;
  EXPECT_TRUE(EntryNames(dir.Path()).empty());
}

// The tool is held in its fsync (strace delays it) while the signal comes:
// the moment the password lies in the temporary file.
TEST(ConfigToolTest, ASignalWhileWritingLeavesNoTemporaryFile) {
  if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is missing";
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    const TempDir dir;
    const std::string path = dir / kConfigFileName;
    // An existing file shows whether an interrupted write leaves the previous configuration
    // intact.
    WriteFileBytes(path, "old\r\nTRUE\r\n");
    // The input lies in another directory, so that `dir` holds only the output and the temporary
    // file.
    const TempDir input_dir;
    WriteFileBytes(input_dir / "in", "Abc\n");
    bool seen = false;
    // The delay is given in microseconds and so holds the tool for one second as it enters fsync.
    const WatchedRun result = RunWatched(
        "/usr/bin/strace",
        {"-f", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:delay_enter=1000000",
         kTool, "--password-stdin", "--output", path},
        input_dir.Path() / "in", [&](pid_t strace_pid) {
          for (int i = 0; i < 500 && !seen; ++i) {
            // The old file is one entry, so a second one is the temporary file. The directory is
            // looked at every 10 ms, for at most 500 rounds or about 5 seconds.
            seen = EntryNames(dir.Path()).size() > 1;
            usleep(10'000);
          }
          // The tool is strace's only child.
          const std::string children =
              ReadFileBytes("/proc/" + std::to_string(strace_pid) + "/task/" +
                            std::to_string(strace_pid) + "/children");
          // The signal goes to the tool and not to strace, because it is the tool's own tidying up
          // that is tested.
          kill(static_cast<pid_t>(std::strtol(children.c_str(), nullptr, 10)), signal_number);
        });
    EXPECT_TRUE(seen) << "no temporary file appeared";
    // An interrupted run must not look like a success to its caller.
    EXPECT_NE(result.exit_code, 0);
    EXPECT_EQ(EntryNames(dir.Path()), std::vector<std::string>{kConfigFileName});
    EXPECT_EQ(ReadFileBytes(path), "old\r\nTRUE\r\n");
  }
}

}  // namespace
}  // namespace velmora
