/*
 * Maps a physical key and its modifiers to a window command, or to kNone.
 */
#include "hosts/shared/window_keys.h"

namespace velmora {

HostCommand HostCommandOf(PcKey key, KeyModifiers modifiers) {
  if (key.code == kEnterCode && modifiers.alt) return HostCommand::kToggleFullscreen;
  // Compares the whole key, since the keypad "*" shares its code; Enter and Insert compare the
  // code alone, so both of each match.
  if (key == kPrintScreenKey && !modifiers.alt) return HostCommand::kScreenshot;
  if (modifiers.ctrl && modifiers.alt && !modifiers.shift && key == PcKey{kLetterRCode, false}) {
    return HostCommand::kRecordSession;
  }
  if (modifiers.ctrl && !modifiers.alt) {
    if (modifiers.shift && key == PcKey{kLetterCCode, false}) return HostCommand::kCopyText;
    if (!modifiers.shift && key.code == kInsertCode) return HostCommand::kCopyText;
  }
  return HostCommand::kNone;
}

}  // namespace velmora
