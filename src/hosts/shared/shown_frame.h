#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/scaler.h"

namespace velmora {

// What a desktop window shows: the frame last presented, kept for drawing it
// again (an expose, a resize) and for the window's own commands (a
// screenshot, the screen's text).
struct ShownFrame {
  std::array<std::uint8_t, std::size_t{kScreenWidth} * kScreenHeight> pixels{};
  std::vector<DrawnGlyph> glyphs;  // for the screen's text
  std::uint8_t background = 0;

  // Keeps what Host::Present hands over: the pixels in `changed`, the
  // glyphs and the background colour.
  void Take(const Framebuffer& frame, const Box& changed) {
    CopyBox(frame.Pixels(), changed, pixels);
    glyphs.assign(frame.Glyphs().begin(), frame.Glyphs().end());
    background = frame.State().background;
  }

  FrameImage Image() const { return {pixels, background}; }
};

}  // namespace velmora
