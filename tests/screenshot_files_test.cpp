#include "hosts/shared/screenshot_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/tool_run.h"

namespace velmora {
namespace {

TEST(ScreenshotFilesTest, PicturesFolderFollowsUserDirsLikeXdgUserDir) {
  const std::filesystem::path home = "/home/jana";
  struct Case {
    const char* label;
    std::string user_dirs;
    std::filesystem::path folder;
  };
  const std::vector<Case> cases = {
      {"no file", "", "/home/jana/Pictures"},
      {"under HOME", "XDG_PICTURES_DIR=\"$HOME/Obr\xC3\xA1zky\"\n", "/home/jana/Obr\xC3\xA1zky"},
      {"absolute", "XDG_PICTURES_DIR=\"/data/fotky\"\n", "/data/fotky"},
      {"HOME itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/jana"},
      {"the last entry wins",
       "# comment\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\nXDG_PICTURES_DIR=\"$HOME/A\"\n"
       "XDG_PICTURES_DIR=\"$HOME/B\"\n",
       "/home/jana/B"},
      {"escaped quote", "XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/home/jana/a\"b"},
      {"relative is ignored", "XDG_PICTURES_DIR=\"Pictures2\"\n", "/home/jana/Pictures"},
      {"unclosed is ignored", "XDG_PICTURES_DIR=\"$HOME/x\n", "/home/jana/Pictures"},
      {"$HOMER is no HOME", "XDG_PICTURES_DIR=\"$HOMER/x\"\n", "/home/jana/Pictures"},
      {"commented out", "#XDG_PICTURES_DIR=\"/x\"\n", "/home/jana/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PicturesFolder(c.user_dirs, home), c.folder);
  }
}

TEST(ScreenshotFilesTest, ScreenshotsAreNamedByLocalTimeAndNumberedInTheSameSecond) {
  const LocalTime time{2026, 12, 23, 3, 14, 5, 7, 99};
  EXPECT_EQ(ScreenshotFileName(time, 1), "velmora2-2026-12-23-14-05-07.png");
  EXPECT_EQ(ScreenshotFileName(time, 2), "velmora2-2026-12-23-14-05-07-2.png");
  EXPECT_EQ(ScreenshotFileName(time, 10), "velmora2-2026-12-23-14-05-07-10.png");
}

TEST(ScreenshotFilesTest, ClaimingMakesTheFolderAndNeverReusesAName) {
  const TempDir dir;
  const std::filesystem::path folder = dir.Path() / "Pictures" / std::string(kScreenshotSubfolder);
  const LocalTime time{2026, 1, 2, 5, 3, 4, 5, 0};
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    const auto path = ClaimScreenshotFile(folder, time);
    ASSERT_TRUE(path);
    names.push_back(path->filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"velmora2-2026-01-02-03-04-05.png",
                                             "velmora2-2026-01-02-03-04-05-2.png",
                                             "velmora2-2026-01-02-03-04-05-3.png"}));
}

TEST(ScreenshotFilesTest, ClaimingFailsWhereNoFolderCanBeMade) {
  const TempDir dir;
  WriteFileBytes(dir / "Pictures", "a file, not a folder");
  EXPECT_FALSE(ClaimScreenshotFile(dir.Path() / "Pictures" / "Velmora II", LocalTime{}));
}

}  // namespace
}  // namespace velmora
