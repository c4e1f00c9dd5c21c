#pragma once

#include <X11/Xlib.h>

#include <string>

namespace velmora {

// The screen's text on the CLIPBOARD selection: the window owns it and
// answers each program that asks (xclip, a paste) with the text as
// UTF8_STRING or, for older programs, STRING (Latin-1, other characters as
// "?"), and with the list of the two (TARGETS). Another program's copy
// takes the selection away.
class ClipboardOwner {
 public:
  void Open(Display* display, Window window);
  // Owns the selection from `time` (the key press's) with `utf8`; false
  // when the server did not give it to the window.
  bool Offer(const std::string& utf8, Time time);
  // Answers a request for the selection or notes that it was taken; false
  // for events that are none of the clipboard's.
  bool Handle(const XEvent& event);

 private:
  void Answer(const XSelectionRequestEvent& request);

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom clipboard_ = None;
  Atom targets_ = None;
  Atom utf8_string_ = None;
  std::string text_;
  bool owned_ = false;
};

}  // namespace velmora
