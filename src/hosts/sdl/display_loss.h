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

}  // namespace velmora
