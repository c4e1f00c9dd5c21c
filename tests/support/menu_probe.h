#pragma once

#include <array>

#include "platform/framebuffer.h"

namespace velmora {

// The title underlines on y 24 as a user sees them; kept apart from the
// program's own table so that a wrong coordinate there shows.
struct TitleUnderline {
  int x1, x2;
};
inline constexpr std::array<TitleUnderline, 5> kTitleUnderlinesSeen = {
    {{13, 60}, {90, 161}, {190, 326}, {350, 425}, {450, 514}}};

// Each title underline's colour, or -1 where it is not one colour.
inline std::array<int, 5> UnderlineColours(const Framebuffer& frame) {
  std::array<int, 5> colours{};
  for (std::size_t i = 0; i < kTitleUnderlinesSeen.size(); ++i) {
    colours[i] = frame.At(kTitleUnderlinesSeen[i].x1, 24);
    for (int x = kTitleUnderlinesSeen[i].x1; x <= kTitleUnderlinesSeen[i].x2; ++x) {
      if (frame.At(x, 24) != colours[i]) colours[i] = -1;
    }
  }
  return colours;
}

}  // namespace velmora
