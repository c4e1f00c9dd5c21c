#pragma once

#include <X11/Xlib.h>

namespace velmora {

// Interns the atoms the window names (its properties, protocols, the
// window manager's and the clipboard's) in one round trip with the
// connection: Xlib keeps what it interned, so that the window's own
// XInternAtom calls later wait for no reply.
void InternWindowAtoms(Display* display);

}  // namespace velmora
