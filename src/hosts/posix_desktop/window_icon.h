#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

// The window's icon: large enough for a task switcher, small enough for the
// window manager to shrink it cleanly to a title bar's size.
inline constexpr int kWindowIconSize = 64;

// The icon's pixels (IconPixels at kWindowIconSize), drawn once for the
// process: some 10 ms of anti-aliasing, which a pause before the window can
// take off its first frame.
const std::vector<std::uint32_t>& WindowIconPixels();

}  // namespace velmora
