#pragma once

#include <cstdint>
#include <vector>

#include "hosts/shared/window_keys.h"
#include "runtime/bios_keys.h"
#include "runtime/host.h"

namespace velmora {

// One keyboard message of the window as Windows delivers it, after
// TranslateMessage: the message's numbers only, so that the translation runs
// (and is tested) without the Windows headers.
struct KeyMessage {
  enum class Kind : std::uint8_t {
    kKeyDown,   // WM_KEYDOWN and WM_SYSKEYDOWN (F10, anything with Alt)
    kChar,      // WM_CHAR: a UTF-16 unit of the layout's text
    kSysChar,   // WM_SYSCHAR: the text of a key held with Alt
    kDeadChar,  // WM_DEADCHAR and WM_SYSDEADCHAR: a dead key, composing
    kKeyUp,     // WM_KEYUP and WM_SYSKEYUP
  };
  Kind kind = Kind::kKeyDown;
  std::uint32_t wparam = 0;  // the virtual key, or the UTF-16 unit
  std::uint32_t lparam = 0;  // repeat count, scan code (bits 16-23), extended (bit 24)
};

// The modifier keys' state at the message, from GetKeyState.
struct KeyState {
  KeyModifiers modifiers;
  // Right Alt is AltGr on many layouts; Windows then also reports Ctrl.
  bool right_alt = false;
};

// Turns the window's keyboard messages into keyboard BIOS strokes.
//
// A key is found by its place, the scan code of lParam with the extended
// bit, in the one BIOS table: keys that give a stroke whatever the layout
// (Esc, F-keys, the cursor block, any key held with Ctrl or Alt) give it on
// their key-down, and the character Windows sends along for them is dropped,
// so no key yields two strokes. The other keys type the layout's character:
// it comes with WM_CHAR (dead keys and AltGr applied) with the scan code of
// its key, or 0 when a dead key composed it; characters outside code page
// 437 are dropped. A key held with AltGr (Ctrl and right Alt) waits for its
// character: one that comes is an AltGr character, none by the time the
// queue is drained (Flush) makes it the table's Ctrl+Alt stroke.
// Ctrl+Break (VK_CANCEL) is a break, and so is Alt+F4 (without Ctrl), which
// closes a window on Windows: the program never gets its stroke.
//
// The window's own keys (HostCommandOf) never become strokes: Alt+Enter,
// copy and record are taken at their first key-down, Print Screen at its key-up, since Windows
// keeps the key-down of Print Screen for itself (a key-down that does come
// is only swallowed, so one press is one screenshot).
class Win32KeyTranslator {
 public:
  // Returns the window's command to carry out, kNone for everything else.
  HostCommand Feed(const KeyMessage& message, KeyState state, std::vector<InputEvent>& events);

  // Called once the message queue is drained: TranslateMessage posts a key's
  // character right behind it, so a key still waiting for one gets none.
  void Flush(std::vector<InputEvent>& events);

  void Reset() { *this = Win32KeyTranslator(); }

 private:
  void OnKeyDown(const KeyMessage& message, KeyState state, std::vector<InputEvent>& events);
  void OnChar(std::uint32_t unit, std::vector<InputEvent>& events);

  // Scan code of the character key pressed last that has not had its text yet.
  std::uint8_t text_scan_ = 0;
  // A dead key was pressed: the next character belongs to no single key.
  bool composing_ = false;
  // The character Windows sends along for a key that gave a table stroke.
  bool drop_char_ = false;
  // An AltGr key's table stroke, waiting for its character.
  bool altgr_pending_ = false;
  KeyStroke altgr_stroke_;
};

}  // namespace velmora
