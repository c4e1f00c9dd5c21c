#include "hosts/shared/window_keys.h"

namespace velmora {

HostCommand HostCommandOf(PcKey key, KeyModifiers modifiers) {
  if (key.code == kEnterCode && modifiers.alt) return HostCommand::kToggleFullscreen;
  if (key == kPrintScreenKey && !modifiers.alt) return HostCommand::kScreenshot;
  return HostCommand::kNone;
}

}  // namespace velmora
