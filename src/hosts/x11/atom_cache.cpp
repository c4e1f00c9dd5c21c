/*
 * Maps each WindowAtom to its X atom through a name table indexed by the enumerator's value, so a
 * name and its enumerator must be added at the same place. The atoms are not stored here: both
 * functions go through Xlib's own cache for the connection.
 */
#include "hosts/x11/atom_cache.h"

#include <array>
#include <cstddef>

namespace velmora {
namespace {

// In the order of WindowAtom.
constexpr std::array<const char*, static_cast<std::size_t>(WindowAtom::kCount)> kAtomNames = {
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

}  // namespace

void InternWindowAtoms(Display* display) {
  std::array<char*, kAtomNames.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = const_cast<char*>(kAtomNames[i]);
  std::array<Atom, kAtomNames.size()> atoms{};
  // False creates names the server does not know yet; the atoms returned are dropped, as only the
  // cache filling matters.
  XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
}

Atom AtomOf(Display* display, WindowAtom which, bool only_if_exists) {
  return XInternAtom(display, kAtomNames[static_cast<std::size_t>(which)],
                     only_if_exists ? True : False);
}

}  // namespace velmora
