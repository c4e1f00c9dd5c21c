/*
 * Works on the X11 window behind an SDL window: reads its place, moves it, and deals with the
 * window manager about fullscreen. Each public call looks the X handles up afresh, and a null
 * display turns it into a harmless answer or no action. Requests to move or switch take effect
 * later, on the server's or the manager's side, so the result has to be read back: InsidePlacement
 * does it by one Ask and then Reached until it says true.
 */
#include "hosts/sdl/x_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace velmora {
namespace {

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return {};
  }
  return {info.info.x11.display, info.info.x11.window};
}

void MoveResize(const XWindow& x, const Box& rect) {
  XMoveResizeWindow(x.display, x.window, rect.x1, rect.y1, static_cast<unsigned>(rect.Width()),
                    static_cast<unsigned>(rect.Height()));
}

}  // namespace

std::optional<Box> InsideOf(SDL_Window* window) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr) return std::nullopt;
  Window root = 0;
  Window child = 0;
  int x_in_parent = 0;
  int y_in_parent = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  int left = 0;
  int top = 0;
  // XGetGeometry gives the place within the parent, which may be the manager's frame; the size and
  // the root are used from it, and the translation of corner 0,0 gives the place on the screen.
  if (XGetGeometry(x.display, x.window, &root, &x_in_parent, &y_in_parent, &width, &height, &border,
                   &depth) == 0 ||
      XTranslateCoordinates(x.display, x.window, root, 0, 0, &left, &top, &child) == 0) {
    return std::nullopt;
  }
  return Box::OfSize(left, top, static_cast<int>(width), static_cast<int>(height));
}

bool WindowManagerHasFullscreen(SDL_Window* window) {
  Display* display = XWindowOf(window).display;
  if (display == nullptr) return false;
  // With True, a name unknown to the server gives None and is not created. If one of the three is
  // missing, no manager can have announced fullscreen through it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  const Window root = DefaultRootWindow(display);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // A manager counts as running when the root window's check property holds exactly one window id.
  const bool running = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
  // Xlib allocated the value, so it is freed on the failing path too, before the pointer is used
  // again.
  if (data != nullptr) XFree(data);
  if (!running) return false;
  data = nullptr;
  bool listed = false;
  // The length is counted in 32-bit units, so this reads up to 4096 atoms.
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so they are read as
    // Atom and not as 32-bit integers.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    listed = std::find(atoms, atoms + count, fullscreen) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  return listed;
}

void AskWindowManagerFullscreen(SDL_Window* window, bool fullscreen) {
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr) return;
  // Zeroed, so l[2] stays 0: no second state is changed along with fullscreen.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;  // asked by an application
  // The message goes to the root window, where the manager listens with these masks. It is a
  // request, which the manager may carry out later or not at all.
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
}

void InsidePlacement::Ask(SDL_Window* window, const Box& wanted, bool raise) {
  wanted_ = wanted;
  asked_ = wanted;
  corrected_ = false;
  const XWindow x = XWindowOf(window);
  if (x.display == nullptr) return;
  MoveResize(x, asked_);
  if (raise) XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

bool InsidePlacement::Reached(SDL_Window* window) {
  const std::optional<Box> inside = InsideOf(window);
  // An unknown place counts as reached, so that a caller does not wait for an answer that will not
  // come.
  if (!inside || *inside == wanted_) return true;
  if (!corrected_ && inside->Width() == wanted_.Width() && inside->Height() == wanted_.Height()) {
    // Wanted at 0,0 and found at 5,30, the inside is asked for at -5,-30: a manager that puts its
    // frame there brings the inside to 0,0.
    asked_ = Box::OfSize(asked_.x1 + wanted_.x1 - inside->x1, asked_.y1 + wanted_.y1 - inside->y1,
                         asked_.Width(), asked_.Height());
    corrected_ = true;
    // InsideOf gave a place, which takes an X display, so the handle is not tested again.
    const XWindow x = XWindowOf(window);
    MoveResize(x, asked_);
    XFlush(x.display);
  }
  return false;
}

}  // namespace velmora
