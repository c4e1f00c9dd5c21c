#pragma once

#include <X11/Xlib.h>

namespace velmora {

// The X display, connected ahead of the window: the host begins it in the
// console phase's first pause, so that the window's first frame waits only
// for the window. Connecting and opening the input method (which reads the
// locale's whole compose table, some 15 ms under a UTF-8 locale) happen
// there, unseen; when graphics mode opens, everything is told at the same
// point and in the same words as if the start came then.
class DisplayStart {
 public:
  DisplayStart() = default;
  ~DisplayStart();
  DisplayStart(const DisplayStart&) = delete;
  DisplayStart& operator=(const DisplayStart&) = delete;

  // Connects unless connected or failed.
  void Begin();
  // Opens the input method once connected, unless tried already: the slow
  // part of a start, which a window need not wait for to show its first
  // frame.
  void OpenInputMethod();
  // Begin, once for the process and only before graphics mode (the pauses
  // after it lead to the end), with what Xlib prints on standard error held
  // back until Ready.
  void BeginAhead();
  // Begins if need be; null once connected, else why not. A failure is told
  // once: the next call tries again.
  const char* Ready();
  // Closes the connection (one lost too: Xlib then only frees its memory);
  // the next Begin connects again.
  void End();

  // The connection, valid once Ready, and its input method (null where none
  // opened: keys then type through the layout alone, without compositions),
  // valid once opened.
  Display* Connection() const { return display_; }
  XIM InputMethod() const { return input_method_; }

 private:
  enum class State : unsigned char { kIdle, kUp, kFailed };

  State state_ = State::kIdle;
  bool tried_ahead_ = false;
  int held_ = -1;  // what BeginAhead held back: a memory file, or -1
  char failure_[256] = {};
  Display* display_ = nullptr;
  XIM input_method_ = nullptr;
  bool input_method_tried_ = false;
};

}  // namespace velmora
