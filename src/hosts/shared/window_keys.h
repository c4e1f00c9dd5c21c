#pragma once

#include <cstdint>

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

// The window's own title, shown again once a notice has been seen.
inline constexpr const char* kWindowTitle = "Velmora II";

// How long the window title shows that a screenshot was saved.
inline constexpr int kScreenshotNoticeMs = 2000;

}  // namespace velmora
