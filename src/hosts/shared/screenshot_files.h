#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/host.h"

namespace velmora {

// The user's pictures folder as `xdg-user-dir PICTURES` finds it:
// XDG_PICTURES_DIR from `user_dirs` (the text of user-dirs.dirs), "$HOME/..."
// or an absolute path; a missing, relative or malformed entry gives
// `home`/Pictures, and the value of one that was not used goes to `unused`
// when given. `home` must not be empty.
std::filesystem::path PicturesFolder(std::string_view user_dirs, const std::filesystem::path& home,
                                     std::string* unused = nullptr);

struct PicturesLookup {
  std::filesystem::path folder;  // empty when no home folder is known
  std::string note;              // one line for standard error when not all went as usual
};

// Where this user's screenshots go: PicturesFolder of $XDG_CONFIG_HOME/user-dirs.dirs
// (default ~/.config), read only as a small regular file, under `home_variable`
// ($HOME) or, when that is unset or not absolute, `account_home` (the password
// database's). The note names what was used instead of what.
PicturesLookup FindPicturesFolder(const char* home_variable, const char* config_home_variable,
                                  const std::filesystem::path& account_home);

// FindPicturesFolder of this process, its note written to standard error.
std::filesystem::path UserPicturesFolder();

// "STEM-YYYY-MM-DD-HH-MM-SS.EXTENSION" for `time`; `attempt` 1 is the plain
// name, further attempts add "-2", "-3", ... for files of the same second.
std::string DatedFileName(std::string_view stem, std::string_view extension, const LocalTime& time,
                          int attempt);

// Creates `folder` as needed and writes `bytes` in it (permission bits
// `mode`) under the first free DatedFileName for `time`. Each name is taken
// only where nothing stands (no file, link or folder is replaced or
// followed), so two files never share a name. The path written, or nullopt
// with the reason in `why`.
std::optional<std::filesystem::path> WriteDatedFile(const std::filesystem::path& folder,
                                                    std::string_view stem,
                                                    std::string_view extension,
                                                    const LocalTime& time,
                                                    std::span<const std::uint8_t> bytes,
                                                    unsigned mode, std::string* why = nullptr);

// The name of a screenshot taken at `time` (DatedFileName "velmora2", "png").
std::string ScreenshotFileName(const LocalTime& time, int attempt);

// WriteDatedFile of a screenshot's PNG.
std::optional<std::filesystem::path> WriteScreenshotFile(const std::filesystem::path& folder,
                                                         const LocalTime& time,
                                                         std::span<const std::uint8_t> png,
                                                         std::string* why = nullptr);

// The subfolder of the pictures folder that holds our screenshots.
inline constexpr std::string_view kScreenshotSubfolder = "Velmora II";

}  // namespace velmora
