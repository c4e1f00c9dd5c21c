#pragma once

#include <X11/Xlib.h>

#include <cstdint>

namespace velmora {

// The atoms the window names: its protocols and properties, the window
// manager's and the clipboard's.
enum class WindowAtom : std::uint8_t {
  kWmProtocols,
  kWmDeleteWindow,
  kNetWmPing,
  kUtf8String,
  kNetWmName,
  kNetWmIconName,
  kNetWmIcon,
  kNetWmPid,
  kNetWmWindowType,
  kNetWmWindowTypeNormal,
  kNetFrameExtents,
  kNetWorkarea,
  kNetCurrentDesktop,
  kNetSupportingWmCheck,
  kNetSupported,
  kNetWmState,
  kNetWmStateFullscreen,
  kClipboard,
  kTargets,
  kCount,
};

// Interns every WindowAtom in one round trip with the connection: Xlib keeps
// what it interned, so that AtomOf later waits for no reply.
void InternWindowAtoms(Display* display);

// The atom of `which`; with `only_if_exists`, None unless some client has
// interned it.
Atom AtomOf(Display* display, WindowAtom which, bool only_if_exists = false);

}  // namespace velmora
