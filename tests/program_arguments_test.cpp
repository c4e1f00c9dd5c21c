// velmora2 as a process: the two arguments it answers, the ones it ignores,
// and (on Linux) the lines it writes to standard error before a window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "support/tool_run.h"
#include "support/unused_display.h"
#include "version.h"

namespace velmora {
namespace {

const std::string kProgram = VELMORA_PROGRAM;

TEST(ProgramArgumentsTest, HelpAndVersionAnswerWithoutStartingTheProgram) {
  const TempDir dir;  // no velmora2.cfg: a start would end at the file check
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"--help", "x"}}) {
    const ToolResult result = RunTool(kProgram, args, "", dir.Path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("Usage: velmora2\n", 0), 0u) << result.out;
    for (const char* named : {"velmora2.cfg", "ZAZNAMY", "Alt+Enter", "Ctrl+Print Screen",
                              "Exit status: 0", "255 break", "man velmora2"}) {
      EXPECT_NE(result.out.find(named), std::string::npos) << named;
    }
  }
  const ToolResult version = RunTool(kProgram, {"--version", "--help"}, "", dir.Path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("velmora2 ") + version::kVersion + "\n");
}

TEST(ProgramArgumentsTest, OtherArgumentsAreIgnored) {
  const TempDir dir;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-h"}, {"x", "--help"}, {"--helpx"}, {"--version=1"}}) {
    SCOPED_TRACE(args.front());
    const ToolResult result = RunTool(kProgram, args, "", dir.Path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.out.find("NENALEZEN !!!"), std::string::npos) << result.out;
  }
}

#ifndef _WIN32
// Sets environment variables for its lifetime (nullopt: unset), then puts
// them back.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
    for (const auto& [name, value] : values) {
      const char* before = getenv(name.c_str());
      saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
      Set(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// No X server listens on display 359 or 358 here (nor on a name with a
// control character in it).
// Standard error without SDL's own log lines, which builds with the SDL log
// on (Debug) add before the program's line.
std::string WithoutSdlLog(const std::string& err) {
  std::string kept;
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = std::min(err.find('\n', at), err.size() - 1) + 1;
    const std::string line = err.substr(at, end - at);
    if (!line.starts_with("velmora2: SDL: ")) kept += line;
    at = end;
  }
  return kept;
}

TEST(ProgramArgumentsTest, NoDisplayIsOneLineNamingTheDisplayAndExitCode2) {
  struct Case {
    std::optional<std::string> display;
    std::optional<std::string> driver;
    std::string reason;
  };
  const std::string unused = UnusedDisplay();
  const std::string other_unused = UnusedDisplay(std::stoi(unused.substr(1)));
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "DISPLAY is not set"},
      {unused, std::nullopt, "cannot connect to display " + unused},
      {other_unused, "x11", "cannot connect to display " + other_unused},
      {other_unused + "\n\x1b[2J", std::nullopt,
       "cannot connect to display " + other_unused + "??[2J"},
  };
  const TempDir dir;
  WriteFileBytes(dir / "velmora2.cfg", "\r\nTRUE\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const ScopedEnvironment environment(
        {{"DISPLAY", c.display}, {"SDL_VIDEODRIVER", c.driver}, {"WAYLAND_DISPLAY", std::nullopt}});
    const ToolResult result = RunTool(kProgram, {}, "", dir.Path());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(WithoutSdlLog(result.err),
              "velmora2: no display could be opened (" + c.reason + ")\n");
  }
}

// A desktop with a Wayland display and no X display is velmora2-sdl's: the
// one beside the program (here the build's, whose failure to reach the
// Wayland display says it ran), and without one the program says it has no
// display, as before.
TEST(ProgramArgumentsTest, AWaylandOnlyDesktopIsHandedToTheSdlProgram) {
  const TempDir dir;
  WriteFileBytes(dir / "velmora2.cfg", "\r\nTRUE\r\n");
  const TempDir alone;
  std::filesystem::copy_file(kProgram, alone / "velmora2");
  const ScopedEnvironment environment({{"DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", std::nullopt},
                                       {"WAYLAND_DISPLAY", "velmora-none"},
                                       {"XDG_RUNTIME_DIR", dir.Path().string()}});
  const struct {
    std::string program;
    const char* reason;
  } cases[] = {
      {kProgram, "cannot connect to Wayland display velmora-none"},
      {alone / "velmora2", "DISPLAY is not set"},
  };
  for (const auto& c : cases) {
    const ToolResult result = RunTool(c.program, {}, "", dir.Path());
    EXPECT_EQ(result.exit_code, 2) << c.program;
    EXPECT_EQ(WithoutSdlLog(result.err),
              std::string("velmora2: no display could be opened (") + c.reason + ")\n");
  }
}

// The console keeps the old program's "CHYBA !!!"; standard error says why.
TEST(ProgramArgumentsTest, ARejectedPasswordLineIsExplainedOnStandardError) {
  const TempDir dir;
  WriteFileBytes(dir / "velmora2.cfg", "Ifmmp\nTRUE\n");
  const ScopedEnvironment environment({{"DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt}});
  const ToolResult result = RunTool(kProgram, {}, "", dir.Path());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.out.find("Cteni hesla CFG ... CHYBA !!!\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.err,
            "velmora2: velmora2.cfg: line 1 ends with LF only; the program expects CR LF line "
            "ends, so no password is set\n"
            "velmora2: no display could be opened (DISPLAY is not set)\n");
}
#endif

}  // namespace
}  // namespace velmora
