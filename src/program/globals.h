#pragma once

#include <cstdint>
#include <span>

#include "runtime/text_file.h"
#include "text/text.h"

namespace velmora {

// The program's shared state; every one zero, empty or false at start.
extern TextFile& CfgFile;
extern Text& EntryPassword;       // de-scrambled; empty = no password
extern bool& CommandDisplay;      // message log shown (else the record listing)
extern std::int32_t& LogCounter;  // number of the last log message shown
extern bool& DialogActive;        // a dialog is repainting the screen under itself
extern bool& CenterText;          // DrawShadowText centres its texts

// The main loop's record, lent by reference to the menus and the clock.
struct MenuState {
  Text ClockText;  // seconds text of the last clock redraw
  std::int16_t HourParseCode = 0;
  std::int16_t Hour = 0;
  std::uint8_t Key = 0;
  std::uint8_t MainItem = 0;  // selected title 1..5
  std::uint8_t SubItem = 0;   // selected submenu row 1..3, kept between openings
};

// The Information submenu's record, lent to the information boxes.
struct SubmenuState {
  std::uint8_t Key = 0;
  std::span<std::uint8_t> SavedImage;
  std::uint16_t SavedImageSize = 0;
};

// Back to the state at process start (tests run many sessions in one process).
void ResetGlobals();

}  // namespace velmora
