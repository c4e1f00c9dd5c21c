/*
 * Checks where a screenshot is saved, what it is called and how it is written. The folder comes
 * from the text of user-dirs.dirs, first as a plain string given to PicturesFolder, then as a real
 * file that FindPicturesFolder looks up under a temporary home. The name comes from a LocalTime
 * and a number, and WriteScreenshotFile goes on to the next number when a name is taken. The tests
 * use fixed times and folders of their own, so neither the clock nor the user's settings affect
 * them.
 */
#include "hosts/shared/screenshot_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "support/tool_run.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace velmora {
namespace {

TEST(ScreenshotFilesTest, PicturesFolderFollowsUserDirsLikeXdgUserDir) {
  const std::filesystem::path home = "/home/jana";
  struct Case {
    const char* label;
    std::string user_dirs;
    std::filesystem::path folder;
    std::string unused{};  // the value of an entry that was not used
  };
  // A rejected entry leaves the default, Pictures under home, and its raw value, quotes included,
  // is handed back. When a later entry is good, the earlier bad one is not reported. The HOME
  // itself case also fixes that the trailing slash is dropped, since paths with and without it
  // compare unequal.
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
      {"relative is ignored", "XDG_PICTURES_DIR=\"Pictures2\"\n", "/home/jana/Pictures",
       "\"Pictures2\""},
      {"unclosed is ignored", "XDG_PICTURES_DIR=\"$HOME/x\n", "/home/jana/Pictures", "\"$HOME/x"},
      {"$HOMER is no HOME", "XDG_PICTURES_DIR=\"$HOMER/x\"\n", "/home/jana/Pictures",
       "\"$HOMER/x\""},
      {"unquoted is ignored", "XDG_PICTURES_DIR=$HOME/x\n", "/home/jana/Pictures", "$HOME/x"},
      {"a later good entry wins over a bad one",
       "XDG_PICTURES_DIR=\"x\"\nXDG_PICTURES_DIR=\"/data\"\n", "/data"},
      {"commented out", "#XDG_PICTURES_DIR=\"/x\"\n", "/home/jana/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Fresh for each case, so a value left by one case cannot pass for the result of the next.
    std::string unused;
    EXPECT_EQ(PicturesFolder(c.user_dirs, home, &unused), c.folder);
    EXPECT_EQ(unused, c.unused);
  }
}

TEST(ScreenshotFilesTest, ScreenshotsAreNamedByLocalTimeAndNumberedInTheSameSecond) {
  // The fourth value, 3, and the last, 99, do not show in the name. The others are padded to two
  // digits, so 5 and 7 become 05 and 07, while the number after them is not padded and is left out
  // when it is 1.
  const LocalTime time{2026, 12, 23, 3, 14, 5, 7, 99};
  EXPECT_EQ(ScreenshotFileName(time, 1), "velmora2-2026-12-23-14-05-07.png");
  EXPECT_EQ(ScreenshotFileName(time, 2), "velmora2-2026-12-23-14-05-07-2.png");
  EXPECT_EQ(ScreenshotFileName(time, 10), "velmora2-2026-12-23-14-05-07-10.png");
}

// The span only views the text, so the string must outlive it. A temporary made from a literal
// lasts until the end of the full expression, long enough for a call that takes the span as its
// argument.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ScreenshotFilesTest, WritingMakesTheFolderAndNeverReusesAName) {
  const TempDir dir;
  // Two levels are missing here, Pictures and the subfolder, and the first write has to make both.
  // The time stays the same for all three shots, so only the number can tell their names apart.
  const std::filesystem::path folder = dir.Path() / "Pictures" / std::string(kScreenshotSubfolder);
  const LocalTime time{2026, 1, 2, 5, 3, 4, 5, 0};
  std::vector<std::string> names;
  for (const std::string shot : {"one", "two", "three"}) {
    const auto path = WriteScreenshotFile(folder, time, Bytes(shot));
    ASSERT_TRUE(path);
    EXPECT_EQ(ReadFileBytes(*path), shot);
    names.push_back(path->filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"velmora2-2026-01-02-03-04-05.png",
                                             "velmora2-2026-01-02-03-04-05-2.png",
                                             "velmora2-2026-01-02-03-04-05-3.png"}));
}

// Whoever can write in the folder knows the next names from the clock: what
// they plant there is passed over, never written through or replaced.
TEST(ScreenshotFilesTest, WhatIsPlantedAtTheNextNamesIsPassedOver) {
  const LocalTime time{2026, 1, 2, 5, 3, 4, 5, 0};
  const std::string first = ScreenshotFileName(time, 1);
  struct Plant {
    const char* label;
    std::function<bool(const std::filesystem::path& folder, const std::filesystem::path& victim)>
        make;
  };
  // Reports failure instead of throwing, because some systems do not let an ordinary user make
  // symbolic links; the loop below then skips the case with a message.
  const auto link = [](const std::filesystem::path& to, const std::filesystem::path& at) {
    std::error_code error;
    std::filesystem::create_symlink(to, at, error);
    return !error;
  };
  const Plant plants[] = {
      {"a link to the victim at the name",
       [&](const auto& folder, const auto& victim) { return link(victim, folder / first); }},
      {"a link at the name to where the victim would be made",
       [&](const auto& folder, const auto& victim) {
         // The link's target does not exist yet. A writer that followed the link would create it
         // outside the folder, which the count of entries there would show.
         return link(victim.parent_path() / "made", folder / first);
       }},
      {"a link to the victim at the old temporary name",
       [&](const auto& folder, const auto& victim) {
         return link(victim, folder / (first + ".partial")) && link(victim, folder / first);
       }},
      {"a folder at the name",
       [&](const auto& folder, const auto&) {
         return std::filesystem::create_directory(folder / first);
       }},
  };
  for (const Plant& plant : plants) {
    SCOPED_TRACE(plant.label);
    const TempDir dir;
    const TempDir outside;
    const std::filesystem::path victim = outside.Path() / "victim.txt";
    WriteFileBytes(victim, "notes");
    const std::filesystem::path folder = dir.Path() / "shots";
    std::filesystem::create_directory(folder);
    if (!plant.make(folder, victim)) {
      std::cerr << "cannot plant here: " << plant.label << '\n';
      continue;
    }
    // symlink_status looks at the planted thing itself and not at what a link points to. Comparing
    // the type again after the write shows that the link or folder was not replaced by a regular
    // file.
    const auto type = std::filesystem::symlink_status(folder / first).type();
    const auto path = WriteScreenshotFile(folder, time, Bytes("png"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), ScreenshotFileName(time, 2));
    EXPECT_EQ(ReadFileBytes(*path), "png");
    EXPECT_EQ(ReadFileBytes(victim), "notes");
    // Only the victim may be there; a second entry would mean that something was written through a
    // link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.Path()), {}), 1);
    EXPECT_EQ(std::filesystem::symlink_status(folder / first).type(), type);
  }
}

TEST(ScreenshotFilesTest, WritingFailsWhereNoFolderCanBeMade) {
  const TempDir dir;
  WriteFileBytes(dir / "Pictures", "a file, not a folder");
  std::string why;
  // A regular file stands where the parent folder would go, so making the subfolder fails. The
  // result is then empty, and the reason has to name the path.
  EXPECT_FALSE(
      WriteScreenshotFile(dir.Path() / "Pictures" / "Velmora II", LocalTime{}, Bytes("png"), &why));
  EXPECT_NE(why.find("Pictures"), std::string::npos) << why;
}

#ifndef _WIN32
// The settings are read in the window's loop: nothing there may hold it or
// fill its memory, and whatever was used instead is said.
TEST(ScreenshotFilesTest, FindingThePicturesFolderSurvivesHostileSettings) {
  // The plant function gets the .config folder of the home that should be used. Opening a FIFO for
  // plain reading waits until someone writes to it, and /dev/zero has no end, so both must be
  // turned down by file type before any reading.
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path& config)> plant;
    bool home_set = true;
    std::string folder_under_home;  // the folder found, relative to the home used
    std::string note;               // in the note; "" for no note at all
  };
  const auto link = [](const char* to) {
    return [to](const std::filesystem::path& config) {
      std::filesystem::create_symlink(to, config / "user-dirs.dirs");
    };
  };
  const Case cases[] = {
      {"no settings file", [](const auto&) {}, true, "Pictures", ""},
      {"an entry under HOME",
       [](const auto& config) {
         WriteFileBytes(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotky\"\n");
       },
       true, "Fotky", ""},
      {"a FIFO", [](const auto& config) { mkfifo((config / "user-dirs.dirs").c_str(), 0600); },
       true, "Pictures", "not a regular file; screenshots go to "},
      {"a link to /dev/zero", link("/dev/zero"), true, "Pictures", "not a regular file"},
      {"a huge file",
       [](const auto& config) {
         WriteFileBytes(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"/elsewhere\"\n");
         // Grows the file to 8 GiB, far above the limit of 65536 bytes. The entry at its start is
         // valid by itself, so getting Pictures and not /elsewhere shows that an oversized file is
         // ignored as a whole.
         std::filesystem::resize_file(config / "user-dirs.dirs", std::uintmax_t{1} << 33);
       },
       true, "Pictures", "larger than 65536 bytes"},
      {"a relative entry",
       [](const auto& config) {
         WriteFileBytes(config / "user-dirs.dirs", "XDG_PICTURES_DIR=\"Obrazky\"\n");
       },
       true, "Pictures", "XDG_PICTURES_DIR in "},
      {"HOME unset", [](const auto&) {}, false, "Pictures",
       "HOME is not set; using the account's home folder "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir home;
    const TempDir account;
    // With HOME unset the account's folder takes its place, so the settings are planted there and
    // the result is expected there too.
    const std::filesystem::path used = c.home_set ? home.Path() : account.Path();
    std::filesystem::create_directories(used / ".config");
    c.plant(used / ".config");
    const std::string home_text = home.Path().string();
    const PicturesLookup lookup =
        FindPicturesFolder(c.home_set ? home_text.c_str() : nullptr, nullptr, account.Path());
    EXPECT_EQ(lookup.folder, used / c.folder_under_home);
    if (c.note.empty()) {
      EXPECT_EQ(lookup.note, "");
    } else {
      EXPECT_NE(lookup.note.find(c.note), std::string::npos) << lookup.note;
      EXPECT_NE(lookup.note.find(used.string()), std::string::npos) << lookup.note;
      // The note has to stay on one line, whatever path or reason it contains.
      EXPECT_EQ(lookup.note.find('\n'), std::string::npos) << lookup.note;
    }
  }
}

TEST(ScreenshotFilesTest, NoHomeAtAllMeansNoFolderAndSaysSo) {
  // An empty or relative HOME counts as no home, just like a null one, and the empty account path
  // leaves nothing to fall back on. The cast gives the list one element type, which a bare nullptr
  // beside string literals would not.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    const PicturesLookup lookup = FindPicturesFolder(home, nullptr, {});
    EXPECT_TRUE(lookup.folder.empty());
    EXPECT_NE(lookup.note.find("no screenshot can be saved"), std::string::npos) << lookup.note;
  }
}
#endif

}  // namespace
}  // namespace velmora
