#pragma once

#include <cstdint>
#include <vector>

#include "hosts/shared/window_keys.h"
#include "runtime/bios_keys.h"
#include "runtime/host.h"

namespace velmora {

// One key press of the window as the X server and the input method deliver
// it: numbers only, so that the translation runs (and is tested) without
// the X headers.
struct XKeyPress {
  // The server's key code (evdev's: the Linux key code plus 8); 0 for text
  // an input method committed on its own (a dead-key composition).
  unsigned keycode = 0;
  // The key's symbol at the first level of the layout's active group: what
  // the key is named by, whatever modifiers are held.
  std::uint32_t keysym = 0;
  KeyModifiers modifiers;  // alt: the modifier Alt_L and Alt_R set
  bool level3 = false;     // AltGr (ISO_Level3_Shift, Mode_switch) held
  // What the press types after the input method (Xutf8LookupString), as
  // UTF-8, NUL-terminated; empty for none.
  const char* text = "";
};

// Turns the window's key presses into keyboard BIOS strokes.
//
// A key is found in one table (kXKeys): keys whose meaning a layout may move
// (Esc, Enter, the F-keys ...) by their symbol first, then every key by its
// place (the main block's key codes are the PC's make codes plus 8), then
// the cursor block by its symbol, for keys a virtual keyboard puts at a
// place of its own. Keys that give a stroke whatever the layout, and every
// key held with Ctrl or Alt, give the table's stroke and their text is
// dropped, so no key yields two strokes. The other keys type the layout's
// character in code page 437 with the scan code of their key, or 0 where an
// input method composed it (a dead key: the text comes with key code 0, or
// a letter key types another letter). With AltGr held, a letter or digit
// key types its AltGr character; where it types its own character or none,
// it is Alt and the key. Ctrl+Break is a break.
void TranslateXKey(const XKeyPress& press, std::vector<InputEvent>& events);

// The window's command of a key press (HostCommandOf), kNone for the
// program's keys; letters by what the layout types there, else by place.
HostCommand XHostCommand(const XKeyPress& press);

}  // namespace velmora
