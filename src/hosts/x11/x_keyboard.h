#pragma once

#include <X11/Xlib.h>

#include <array>
#include <bitset>

#include "hosts/keymaps/x11_keys.h"

namespace velmora {

// The window's keyboard: its input context (the layout's dead keys and an
// input method's compositions; XFilterEvent takes what it consumes), the
// modifier bits by the keys the server has on them, and which presses are
// fresh rather than the key held down (detectable autorepeat: a held key
// repeats as presses alone).
class XKeyboard {
 public:
  XKeyboard() = default;
  ~XKeyboard() { Close(); }
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // For a new window; `method` may be null.
  void Open(Display* display, XIM method, Window window);
  void Close();
  // The events the input context needs of the window besides the host's.
  long FilterEvents() const { return filter_events_; }

  // A key press the input method did not take: what it is and types. Its
  // text stays valid until the next call.
  XKeyPress Read(XKeyEvent& event);
  // True when this press is not the key held down since an earlier one.
  bool Fresh(const XKeyEvent& event) const { return !down_[event.keycode % 256]; }
  void Pressed(const XKeyEvent& event) { down_[event.keycode % 256] = true; }
  void Released(const XKeyEvent& event) { down_[event.keycode % 256] = false; }
  // The window got or lost the keyboard's focus.
  void Focus(bool focused);
  // The server's key map changed (MappingNotify).
  void MappingChanged(XMappingEvent& event);

 private:
  void ReadModifierMasks();

  Display* display_ = nullptr;
  XIC context_ = nullptr;
  long filter_events_ = 0;
  unsigned alt_mask_ = 0;
  unsigned num_lock_mask_ = 0;
  unsigned level3_mask_ = 0;
  std::bitset<256> down_;
  std::array<char, 256> text_{};
};

}  // namespace velmora
