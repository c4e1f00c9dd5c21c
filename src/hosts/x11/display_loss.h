#pragma once

#include <X11/Xlib.h>

namespace velmora {

// The X connection under the window failing: the server gone, the client
// killed (xkill), or any request refused, such as one for a window destroyed
// from outside (BadWindow). Xlib's own handlers would print a line of theirs
// and exit(1) from deep inside SDL, the code of a missing configuration.
// Instead the failure is noted and the host reports a break, so the program
// ends through its break path; the connection is not used again.

// Takes Xlib's error handlers for `display` from now on and forgets any
// earlier loss: one watched connection at a time.
void WatchDisplay(Display* display);

// True once the watched connection failed.
bool DisplayLost();

// While one lives, a refused request is counted instead of taken for a lost
// display: for requests the host can do without, such as attaching shared
// memory the server cannot reach. Ends with a round trip, so that every
// refusal of the requests made meanwhile has come back.
class ToleratedErrors {
 public:
  explicit ToleratedErrors(Display* display);
  ~ToleratedErrors();
  ToleratedErrors(const ToleratedErrors&) = delete;
  ToleratedErrors& operator=(const ToleratedErrors&) = delete;

  // True when a request made meanwhile was refused (after a round trip).
  bool Refused();

 private:
  Display* display_;
};

}  // namespace velmora
