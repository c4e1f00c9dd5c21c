/*
 * Runs each built tool with --version and expects exit code 0 and one line with its name and the
 * project's version.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"
#include "version.h"

namespace velmora {
namespace {

TEST(ToolVersionTest, TheToolsNameTheProjectsVersion) {
  std::vector<std::string> tools = {VELMORA_PROGRAM, VELMORA_CONFIG_TOOL, VELMORA_REPLAY_TOOL};
#ifdef VELMORA_LAUNCHER
  tools.emplace_back(VELMORA_LAUNCHER);
#endif
  for (const std::string& tool : tools) {
    SCOPED_TRACE(tool);
    const ToolResult result = RunTool(tool, {"--version"});
    EXPECT_EQ(result.exit_code, 0);
    // The stem drops an extension such as .exe, which the printed name does not have.
    const std::string name = std::filesystem::path(tool).stem().string();
    EXPECT_EQ(result.out, name + " " + version::kVersion + "\n");
  }
}

}  // namespace
}  // namespace velmora
