#pragma once

#include <cstdint>
#include <vector>

#include "hosts/shared/window_keys.h"
#include "runtime/host.h"

namespace velmora {

// One key press as SDL reports it (SDL_Keysym), in SDL's numbers
// (sdl_key_codes.h), so that the translation runs (and is tested) without
// SDL's headers.
struct SdlKeyDown {
  std::int32_t scancode = 0;    // SDL_Scancode: the key's place
  std::int32_t keycode = 0;     // SDL_Keycode: what the layout makes of it
  std::uint16_t modifiers = 0;  // SDL_Keymod bits
};

// Turns SDL's keyboard events into keyboard BIOS strokes.
//
// Characters come from text input, so the desktop's layout, AltGr and dead
// keys apply; each carries the scan code of the key whose press came just
// before it, or 0 when no key press of its own produced it (a dead-key
// composition, an input method). A dead key does not always show as a key
// press, so a letter key whose text is not its letter composed it too. Keys without a character,
// and every key held with Ctrl or Alt, come from the BIOS table instead, and the text SDL may send
// for such a key is dropped, so no key yields two strokes.
//
// Right Alt is AltGr on many layouts and plain Alt on others: with it, a
// letter or digit key waits for its text. A text other than the key's own
// character is an AltGr character; the key's own character, or no text by
// the time the queue is drained (Flush), makes it Alt+key.
class SdlKeyTranslator {
 public:
  // Appends what a key press (SDL_KEYDOWN) yields.
  void KeyDown(const SdlKeyDown& key, std::vector<InputEvent>& events);
  // Appends what a text (SDL_TEXTINPUT, UTF-8) yields.
  void Text(const char* utf8, std::vector<InputEvent>& events);

  // Called once SDL's queue is drained: SDL queues a key press and its text
  // together, so a key still waiting for text gets none.
  void Flush(std::vector<InputEvent>& events);

  // Forgets every key in progress (a new window).
  void Reset() { *this = SdlKeyTranslator(); }

 private:
  // A key that yields a stroke (or nothing) of its own, never text.
  void TakeKey(std::vector<InputEvent>& events, KeyStroke key);

  // Scan code of the character key pressed last that has not had its text yet.
  std::uint8_t text_scan_ = 0;
  // A character key pressed while another still waited for text: a dead key
  // is composing, and the text to come belongs to no single key.
  bool composing_ = false;
  // The letter of the letter key pressed last, to tell its text from a
  // composition ended by it.
  char text_letter_ = 0;
  // The text that SDL sends along for a key that yielded a table stroke.
  bool drop_text_ = false;
  // A Right Alt stroke waiting for its text, with the key's own character.
  bool alt_pending_ = false;
  KeyStroke alt_stroke_;
  char alt_own_character_ = 0;
};

// The window's command of a key press (HostCommandOf), kNone for the
// program's keys: by the key's place, or by its key code where the display
// has the key at a place of its own (a virtual keyboard, a remapped key);
// letters by what the layout types there, else by their place.
HostCommand SdlHostCommand(const SdlKeyDown& key);

}  // namespace velmora
