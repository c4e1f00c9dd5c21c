#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The program's icon: a blue screen under a grey menu bar with a shadowed
// "II", drawn from a few rounded rectangles so that every size and the SVG
// come from the same table.

// The icon at `size` × `size` pixels, row by row, each pixel 0xAARRGGBB with
// straight (not premultiplied) alpha; edges are anti-aliased.
std::vector<std::uint32_t> IconPixels(int size);

// The icon as an SVG document.
std::string IconSvg();

// The sizes installed as PNGs into the desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace velmora
