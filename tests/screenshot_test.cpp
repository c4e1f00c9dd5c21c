/*
 * Saves screenshots into fresh temporary folders and checks the title text SaveScreenshot returns
 * against what is on disk. The picture lands in a "Velmora II" folder under the given one, named
 * after the local time to the second, and is read back with the PNG reader. The title tells the
 * user how it went, so a failure is checked through that text as well as through the folder's
 * contents.
 */
#include "hosts/shared/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/png_writer.h"
#include "hosts/shared/window_keys.h"
#include "support/png_reader.h"
#include "support/tool_run.h"

namespace velmora {
namespace {

// The fourth value is the weekday, 3 for Wednesday, and is not part of the file name: 23 December
// 2026, 14:05:07 gives 2026-12-23-14-05-07.
constexpr LocalTime kTime{2026, 12, 23, 3, 14, 5, 7, 0};

std::vector<std::uint8_t> Ramp() {
  std::vector<std::uint8_t> frame(std::size_t{kScreenWidth} * kScreenHeight);
  // The palette indices run 0, 2, 4 up to 12 and start over, so a shifted or constant picture
  // would not compare equal.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i % 7 * 2);
  return frame;
}

TEST(ScreenshotTest, SavesTheFrameAndNamesTheFileInTheTitle) {
  const TempDir dir;
  const std::vector<std::uint8_t> frame = Ramp();
  EXPECT_EQ(SaveScreenshot(dir.Path(), kTime, frame, 1),
            "Velmora II - snimek ulozen: velmora2-2026-12-23-14-05-07.png");
  // The clock has not moved, so the plain name is taken and the second picture gets "-2" instead
  // of replacing the first.
  EXPECT_EQ(SaveScreenshot(dir.Path(), kTime, frame, 1),
            "Velmora II - snimek ulozen: velmora2-2026-12-23-14-05-07-2.png");
  const auto image =
      ReadIndexedPng((dir.Path() / "Velmora II" / "velmora2-2026-12-23-14-05-07.png").string());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, kScreenWidth);
  EXPECT_EQ(image->height, kScreenHeight);
  EXPECT_EQ(image->indices, frame);
}

// A user's folders are named in the user's language.
TEST(ScreenshotTest, SavesIntoAFolderNamedBeyondAscii) {
  const TempDir dir;
  const std::filesystem::path pictures = dir.Path() / std::filesystem::path(u8"Obr\u00e1zky");
  const std::vector<std::uint8_t> frame = Ramp();
  EXPECT_EQ(SaveScreenshot(pictures, kTime, frame, 1),
            "Velmora II - snimek ulozen: velmora2-2026-12-23-14-05-07.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(pictures / "Velmora II" /
                                               "velmora2-2026-12-23-14-05-07.png"));
}

// The old writer opened "<name>.partial" for writing, following a link planted there.
TEST(ScreenshotTest, ALinkPlantedBesideTheNextNameIsNotWrittenThrough) {
  const TempDir dir;
  const TempDir outside;
  const std::filesystem::path victim = outside.Path() / "victim.txt";
  WriteFileBytes(victim, "notes");
  const std::filesystem::path shot = dir.Path() / "Velmora II" / "velmora2-2026-12-23-14-05-07.png";
  // The folder must exist before the save, or there would be nowhere to put the link.
  std::filesystem::create_directories(shot.parent_path());
  std::error_code error;
  std::filesystem::create_symlink(victim, std::filesystem::path(shot) += ".partial", error);
  if (error) GTEST_SKIP() << "no links here";
  EXPECT_EQ(SaveScreenshot(dir.Path(), kTime, Ramp(), 1),
            "Velmora II - snimek ulozen: velmora2-2026-12-23-14-05-07.png");
  EXPECT_EQ(ReadFileBytes(victim), "notes");
  // symlink_status looks at the name itself, so a link left in place of the picture would fail
  // here.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(shot)));
  EXPECT_TRUE(ReadIndexedPng(shot.string()));
}

TEST(ScreenshotTest, AFailureSaysSoAndLeavesNoFile) {
  const TempDir dir;
  // A regular file stands where the folder should be, so "Velmora II" cannot be created below it.
  WriteFileBytes(dir / "Pictures", "a file, not a folder");
  const std::vector<std::uint8_t> frame = Ramp();
  EXPECT_EQ(SaveScreenshot(dir.Path() / "Pictures", kTime, frame, 0),
            "Velmora II - snimek nelze ulozit");
  EXPECT_EQ(SaveScreenshot({}, kTime, frame, 0), "Velmora II - snimek nelze ulozit");
  // The one entry left is the "Pictures" file written above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace velmora
