#pragma once

#include <array>

#include "gfx/framebuffer.h"
#include "program/layout.h"

namespace velmora {

// Each title underline's colour, or -1 where it is not one colour (the
// goldens of the menu bar hold where the underlines are).
inline std::array<int, 5> UnderlineColours(const Framebuffer& frame) {
  std::array<int, 5> colours{};
  for (std::size_t i = 0; i < kTitleUnderlines.size(); ++i) {
    const TitleUnderline& line = kTitleUnderlines[i];
    colours[i] = frame.At(line.x1, kTitleUnderlineY);
    for (int x = line.x1; x <= line.x2; ++x) {
      if (frame.At(x, kTitleUnderlineY) != colours[i]) colours[i] = -1;
    }
  }
  return colours;
}

}  // namespace velmora
