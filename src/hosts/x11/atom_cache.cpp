/*
 * Fills Xlib's atom cache for a connection, by name alone.
 */
#include "hosts/x11/atom_cache.h"

#include <array>

namespace velmora {

void InternWindowAtoms(Display* display) {
  std::array<const char*, 19> names = {
      "WM_PROTOCOLS",
      "WM_DELETE_WINDOW",
      "_NET_WM_PING",
      "UTF8_STRING",
      "_NET_WM_NAME",
      "_NET_WM_ICON_NAME",
      "_NET_WM_ICON",
      "_NET_WM_PID",
      "_NET_WM_WINDOW_TYPE",
      "_NET_WM_WINDOW_TYPE_NORMAL",
      "_NET_FRAME_EXTENTS",
      "_NET_WORKAREA",
      "_NET_CURRENT_DESKTOP",
      "_NET_SUPPORTING_WM_CHECK",
      "_NET_SUPPORTED",
      "_NET_WM_STATE",
      "_NET_WM_STATE_FULLSCREEN",
      "CLIPBOARD",
      "TARGETS",
  };
  // The atoms themselves are dropped, since only the cache is wanted. False lets the server create
  // names it does not know yet, so each name gets an atom.
  std::array<Atom, names.size()> atoms{};
  XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False,
               atoms.data());
}

}  // namespace velmora
