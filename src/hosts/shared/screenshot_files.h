#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/host.h"

namespace velmora {

// The user's pictures folder as `xdg-user-dir PICTURES` finds it:
// XDG_PICTURES_DIR from `user_dirs` (the text of user-dirs.dirs), "$HOME/..."
// or an absolute path; a missing, relative or malformed entry gives
// `home`/Pictures. `home` must not be empty.
std::filesystem::path PicturesFolder(std::string_view user_dirs, const std::filesystem::path& home);

// PicturesFolder of this user: $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config), $HOME. Empty when HOME is unset.
std::filesystem::path UserPicturesFolder();

// The name of a screenshot taken at `time`; `attempt` 1 is the plain name,
// further attempts add "-2", "-3", ... for files taken in the same second.
std::string ScreenshotFileName(const LocalTime& time, int attempt);

// Creates `folder` as needed and an empty file in it under the first free
// ScreenshotFileName, exclusively, so two screenshots never share a file.
// nullopt when the folder or the file cannot be made.
std::optional<std::filesystem::path> ClaimScreenshotFile(const std::filesystem::path& folder,
                                                         const LocalTime& time);

// The subfolder of the pictures folder that holds our screenshots.
inline constexpr std::string_view kScreenshotSubfolder = "Velmora II";

}  // namespace velmora
