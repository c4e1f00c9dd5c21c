/*
 * Puts different things at a path, from a small file to a directory, a FIFO and a device, and
 * checks that ReadSettingsFile returns the text or refuses with a reason. A table holds the cases;
 * a case's plant function builds its object in a fresh folder and hands back the path to read. The
 * limit is inclusive, and a link is judged by what it leads to.
 */
#include "os/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLimit = 1024;

struct SettingsCase {
  const char* name;
  // Makes what stands at the path; returns the path to read, empty when it cannot here.
  std::function<fs::path(const fs::path& folder)> plant;
  std::optional<std::string> text;  // nullopt: refused
  const char* why = "";             // in the reason of a refusal
};

const SettingsCase kCases[] = {
    {"a small regular file",
     [](const fs::path& folder) {
       WriteFileBytes(folder / "s", "KEY=\"value\"\n");
       return folder / "s";
     },
     "KEY=\"value\"\n"},
    {"exactly the limit",
     [](const fs::path& folder) {
       WriteFileBytes(folder / "s", std::string(kLimit, 'a'));
       return folder / "s";
     },
     std::string(kLimit, 'a')},
    {"one byte over the limit",
     [](const fs::path& folder) {
       WriteFileBytes(folder / "s", std::string(kLimit + 1, 'a'));
       return folder / "s";
     },
     std::nullopt, "larger than 1024 bytes"},
    {"a huge file",
     [](const fs::path& folder) {
       WriteFileBytes(folder / "s", "");
       // 1 << 34 bytes is 16 GiB, too much for an int shift, hence the wide type. Growing the file
       // this way writes no data, and the refusal must come without reading it all.
       fs::resize_file(folder / "s", std::uintmax_t{1} << 34);
       return folder / "s";
     },
     std::nullopt, "larger than"},
    {"missing", [](const fs::path& folder) { return folder / "absent"; }, std::nullopt,
     "cannot read"},
    {"a directory",
     [](const fs::path& folder) {
       // The expected reason is left open: an empty string is found in any text, so only the check
       // that a reason was given applies.
       fs::create_directory(folder / "d");
       return folder / "d";
     },
     std::nullopt, ""},
    {"a link to a regular file, followed",
     [](const fs::path& folder) {
       WriteFileBytes(folder / "real", "linked");
       std::error_code error;
       fs::create_symlink(folder / "real", folder / "s", error);
       return error ? fs::path() : folder / "s";
     },
     "linked"},
#ifndef _WIN32
    {"a FIFO nobody writes to",
     [](const fs::path& folder) {
       // Opening a FIFO for reading normally waits for a writer, so a reader that did not guard
       // against that would hang here instead of failing.
       return mkfifo((folder / "s").c_str(), 0600) == 0 ? folder / "s" : fs::path();
     },
     std::nullopt, "not a regular file"},
    {"a link to /dev/zero",
     [](const fs::path& folder) {
       std::error_code error;
       // The device never reaches an end of file, so reading until one would not finish.
       fs::create_symlink("/dev/zero", folder / "s", error);
       return error ? fs::path() : folder / "s";
     },
     std::nullopt, "not a regular file"},
#endif
};

TEST(SettingsFile, OnlyASmallRegularFileIsRead) {
  for (const SettingsCase& settings : kCases) {
    SCOPED_TRACE(settings.name);
    const TempDir folder;
    const fs::path path = settings.plant(folder.Path());
    // A system that cannot make the object skips the case and goes on with the rest.
    if (path.empty()) {
      std::cerr << "cannot plant here: " << settings.name << '\n';
      continue;
    }
    std::string why;
    const std::optional<std::string> text = ReadSettingsFile(path, kLimit, &why);
    EXPECT_EQ(text, settings.text);
    if (!settings.text) {
      EXPECT_NE(why.find(settings.why), std::string::npos) << why;
      EXPECT_FALSE(why.empty());
    }
  }
}

}  // namespace
}  // namespace velmora
