#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/config.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// On both systems: whatever stands beside the output under a name a writer
// might pick for its temporary file is the user's, and stays as it was.
TEST(ConfigToolOutput, FilesBesideTheOutputAreLeftAlone) {
  const TempDir dir;
  const fs::path output = dir.Path() / kConfigFileName;
  const std::vector<std::string> planted = {std::string(kConfigFileName) + ".partial",
                                            std::string(kConfigFileName) + ".tmp",
                                            ".velmora2-aaaaaaaa", ".velmora2-"};
  for (const std::string& name : planted) WriteFileBytes(dir.Path() / name, "notes " + name);
  const ToolResult result =
      RunTool(VELMORA_CONFIG_TOOL, {"--password-stdin", "--output", output.string()}, "Abc\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  for (const std::string& name : planted) {
    EXPECT_EQ(ReadFileBytes(dir.Path() / name), "notes " + name);
  }
  std::vector<std::string> expected = planted;
  expected.push_back(kConfigFileName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.Path()), expected);
}

// A link at the output is refused rather than written through or replaced.
TEST(ConfigToolOutput, ALinkAtTheOutputIsRefused) {
  const TempDir dir;
  const TempDir outside;
  const fs::path victim = outside.Path() / "notes.txt";
  WriteFileBytes(victim, "notes");
  const fs::path output = dir.Path() / kConfigFileName;
  std::error_code error;
  fs::create_symlink(victim, output, error);
  if (error) GTEST_SKIP() << "no links here";
  const ToolResult result =
      RunTool(VELMORA_CONFIG_TOOL, {"--password-stdin", "--output", output.string()}, "Abc\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
  EXPECT_EQ(ReadFileBytes(victim), "notes");
  EXPECT_TRUE(fs::is_symlink(output));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{kConfigFileName});
}

}  // namespace
}  // namespace velmora
