/*
 * Draws the window icon on the first call and returns that same vector afterwards.
 */
#include "hosts/posix_desktop/window_icon.h"

#include "hosts/shared/app_icon.h"

namespace velmora {

const std::vector<std::uint32_t>& WindowIconPixels() {
  static const std::vector<std::uint32_t> pixels = IconPixels(kWindowIconSize);
  return pixels;
}

}  // namespace velmora
