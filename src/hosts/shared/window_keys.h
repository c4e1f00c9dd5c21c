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
  kCopyText,          // Ctrl+Shift+C, Ctrl+Insert (either Insert): the screen's text
  kRecordSession,     // Ctrl+Alt+R: start or stop recording the session
};

// The command of a physical key with the modifiers held. Alt+Print Screen is
// SysRq, left to the desktop. The program reads none of these chords: Ctrl+C
// (3), Ctrl+Insert (0, 146) and Alt+R (0, 19) are no key it compares with, in
// any screen, and where it waits for any key another key does as well.
HostCommand HostCommandOf(PcKey key, KeyModifiers modifiers);

// The keys of the commands, by their set-1 make codes.
inline constexpr PcKey kPrintScreenKey{0x37, true};  // without E0: keypad "*"
inline constexpr std::uint8_t kEnterCode = 0x1C;     // keypad Enter with E0
inline constexpr std::uint8_t kInsertCode = 0x52;    // keypad 0 without E0
inline constexpr std::uint8_t kLetterCCode = 0x2E;
inline constexpr std::uint8_t kLetterRCode = 0x13;

// The window's own title, shown again once a notice has been seen.
inline constexpr const char* kWindowTitle = "Velmora II";

// How long the window title shows that a screenshot was saved or the text copied.
inline constexpr int kScreenshotNoticeMs = 2000;

// The title while a session is being recorded.
inline constexpr const char* kRecordingTitle = "Velmora II - Zaznam\u2026";

}  // namespace velmora
