/*
 * Draws the time and, beside it, a block glyph shaded by the hour. The MenuState passed in carries
 * the last drawn seconds from call to call, which lets frequent calls return early, and also
 * receives the parsed hour that picks the shade.
 */
#include "screen/clock.h"

#include "gfx/fill_patterns.h"
#include "gfx/palette.h"
#include "program/layout.h"
#include "runtime/graph.h"
#include "runtime/timing.h"
#include "screen/primitives.h"
#include "text/conversions.h"

namespace velmora {
namespace {

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kLightShade = 176;
constexpr std::uint8_t kMediumShade = 177;
constexpr std::uint8_t kDarkShade = 178;

// The shade over the white block: light at dawn and dusk, darker into the night.
int ShadeOfHour(int hour) {
  // Hours 8 to 16 match no range and give 0, which leaves the block plain white.
  if ((hour >= 6 && hour <= 7) || (hour >= 17 && hour <= 19)) return kLightShade;
  if ((hour >= 3 && hour <= 5) || (hour >= 20 && hour <= 22)) return kMediumShade;
  if ((hour >= 0 && hour <= 2) || (hour >= 23 && hour <= 24)) return kDarkShade;
  return 0;
}

}  // namespace

void UpdateClock(int x, int y, MenuState& state) {
  const DosTime now = GetTime();
  // Between calls ClockText holds only two digits, such as "07", so this compares seconds with
  // seconds.
  if (TwoDigitText(now.second) == state.ClockText) return;
  SetTextJustify(0, 2);
  DrawFrameBox(kClockBox.x1, kClockBox.y1, kClockBox.x2, kClockBox.y2, kSolidFill, kLightGray);
  SetColor(kBlue);
  state.ClockText =
      TwoDigitText(now.hour) + ":" + TwoDigitText(now.minute) + ":" + TwoDigitText(now.second);
  OutTextXY(x, y, state.ClockText);
  // Must follow the drawing: with the full time left here, the test above would never match and
  // every call would redraw.
  state.ClockText = TwoDigitText(now.second);
  SetColor(kWhite);
  OutTextXY(x - kClockGlyphOffset, y, Text::Char(kFullBlock));
  const IntParse hour = TextToInt(TwoDigitText(now.hour));
  state.Hour = hour.value;
  state.HourParseCode = hour.code;
  SetColor(kBlack);
  if (const int shade = ShadeOfHour(state.Hour); shade != 0) {
    OutTextXY(x - kClockGlyphOffset, y, Text::Char(static_cast<std::uint8_t>(shade)));
  }
}

}  // namespace velmora
