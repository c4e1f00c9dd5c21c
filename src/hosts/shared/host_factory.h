#pragma once

#include <memory>

#include "runtime/host.h"

namespace velmora {

// The host of this build for a person at the machine: the X11 or Win32
// window of a desktop build (SDL's in velmora2-sdl), the canvas of the page. Each host folder
// defines it; main and the tools that open a window call it and name no host type. Made once per
// process; it owns the process's signal handling while it lives.
std::unique_ptr<Host> MakeInteractiveHost();

// Called by main before anything else: where this build's host cannot serve
// the session (the X11 host on a desktop with a Wayland display and no X
// display), replaces the process with the program of the host that can,
// with the same arguments and descriptors. Returns when there is none.
void HandOverToServingHost(char** argv);

}  // namespace velmora
