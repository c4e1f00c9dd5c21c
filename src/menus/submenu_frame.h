#pragma once

#include <cstdint>

namespace velmora {

// The Information submenu's empty frame; leaves the frame box's state behind.
void DrawSubmenuFrame();

// The blue bar of submenu row 1..3, over the frame.
void DrawSubmenuBar(std::uint8_t row);

}  // namespace velmora
