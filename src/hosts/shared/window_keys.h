#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bios_keys.h"
#include "runtime/host.h"

namespace velmora {

// What a desktop host does itself with a few keys, whatever its window system.
// The program never sees these keys, and none of them is one it reads.
enum class HostCommand : std::uint8_t {
  kNone,              // the key goes to the program
  kToggleFullscreen,  // Alt+Enter (either Enter)
  kScreenshot,        // Print Screen, alone or with Shift or Ctrl
};

// The command of a physical key with the modifiers held. Alt+Print Screen is
// SysRq, left to the desktop.
HostCommand HostCommandOf(PcKey key, KeyModifiers modifiers);

// The keys of the commands, by their set-1 make codes.
inline constexpr PcKey kPrintScreenKey{0x37, true};  // without E0: keypad "*"
inline constexpr std::uint8_t kEnterCode = 0x1C;     // keypad Enter with E0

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

// The window's own title, shown again once a notice has been seen.
inline constexpr const char* kWindowTitle = "Velmora II";

// How long the window title shows that a screenshot was saved.
inline constexpr int kScreenshotNoticeMs = 2000;

}  // namespace velmora
