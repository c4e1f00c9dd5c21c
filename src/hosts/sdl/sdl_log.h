#pragma once

#include <span>

namespace velmora {

// SDL's own messages (driver warnings, missing runtime folders) mean nothing
// to a user: they go to standard error only in builds configured with
// VELMORA_SDL_LOG (on in Debug builds), and are dropped otherwise. velmora2
// reads no environment, so this is a build setting, not a variable.
void RouteSdlLog();

// Why no display can be opened before asking SDL, or null: without a
// display named in the environment (and no driver chosen for SDL), SDL would
// only try drivers that print their own complaints.
const char* MissingDisplayReason();

// True when the environment names an X display and nothing else: no
// Wayland display, no driver chosen for SDL.
bool OnlyXDisplayNamed();

// Why no window opened when SDL found no visible driver, or null: the
// display the environment names could not be reached ("cannot connect to
// display :1"), when SDL chose its driver itself or was told to use that
// display's. Kept in `reason`, one line of printable characters.
const char* UnreachedDisplayReason(std::span<char> reason);

}  // namespace velmora
