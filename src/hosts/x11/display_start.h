#pragma once

#include <X11/Xlib.h>

#include <span>

#include "hosts/posix_desktop/ahead_start.h"

namespace velmora {

// The X display, connected ahead of the window (AheadStart): the
// connection, and its input method opened in the same pause.
class DisplayStart final : public AheadStart {
 public:
  DisplayStart() = default;
  ~DisplayStart() { End(); }
  DisplayStart(const DisplayStart&) = delete;
  DisplayStart& operator=(const DisplayStart&) = delete;

  // Opens the input method once connected, unless tried already: the slow
  // part of a start, which a window need not wait for to show its first
  // frame.
  void OpenInputMethod();

  // The connection, valid once Ready, and its input method (null where none
  // opened: keys then type through the layout alone, without compositions),
  // valid once opened.
  Display* Connection() const { return display_; }
  XIM InputMethod() const { return input_method_; }

 private:
  bool Start(std::span<char> failure) override;
  void StartMore() override { OpenInputMethod(); }
  // Closes the connection (one lost too: Xlib then only frees its memory).
  void Stop() override;

  Display* display_ = nullptr;
  XIM input_method_ = nullptr;
  bool input_method_tried_ = false;
};

}  // namespace velmora
