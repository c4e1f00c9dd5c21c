#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tool_run.h"
#include "version.h"

namespace velmora {
namespace {

TEST(ToolVersionTest, TheToolsNameTheProjectsVersion) {
  for (const std::string& tool :
       {std::string(VELMORA_CONFIG_TOOL), std::string(VELMORA_REPLAY_TOOL),
        std::string(VELMORA_LAUNCHER)}) {
    SCOPED_TRACE(tool);
    const ToolResult result = RunTool(tool, {"--version"});
    EXPECT_EQ(result.exit_code, 0);
    const std::string name = std::filesystem::path(tool).filename().string();
    EXPECT_EQ(result.out, name + " " + version::kVersion + "\n");
  }
}

}  // namespace
}  // namespace velmora
