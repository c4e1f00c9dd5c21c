/*
 * Asks the X server where a window is and what the window manager can do, and sends the requests
 * that move the window or make it fullscreen. Window managers act on such requests in their own
 * time, so placing is split in two: InsidePlacement::Ask sends the wanted box, and Reached is
 * called afterwards to compare and, once, correct it.
 */
#include "hosts/x11/x_window.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "hosts/x11/atom_cache.h"

namespace velmora {
namespace {

// The box must not be empty, as X refuses a width or height of zero.
void MoveResize(const XWindowRef& x, const Box& rect) {
  XMoveResizeWindow(x.display, x.window, rect.x1, rect.y1, static_cast<unsigned>(rect.Width()),
                    static_cast<unsigned>(rect.Height()));
}

}  // namespace

std::optional<Box> InsideOf(const XWindowRef& x) {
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
  // A window manager may put the window inside a frame of its own, so the position within the
  // parent is not the one on the screen. The first call also supplies the root that the second
  // translates to, so their order matters.
  if (XGetGeometry(x.display, x.window, &root, &x_in_parent, &y_in_parent, &width, &height, &border,
                   &depth) == 0 ||
      XTranslateCoordinates(x.display, x.window, root, 0, 0, &left, &top, &child) == 0) {
    return std::nullopt;
  }
  return Box::OfSize(left, top, static_cast<int>(width), static_cast<int>(height));
}

Box ScreenBox(const XWindowRef& x) {
  const int screen = DefaultScreen(x.display);
  return Box::OfSize(0, 0, DisplayWidth(x.display, screen), DisplayHeight(x.display, screen));
}

bool EwmhWindowManagerRuns(Display* display) {
  const Atom check = AtomOf(display, WindowAtom::kNetSupportingWmCheck, true);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  // Reading a property that is not there succeeds too, with type None, hence the checks of type
  // and count.
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &left, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}

// It alone selects redirection of the root window's children.
bool WindowManagerRuns(Display* display) {
  XWindowAttributes root{};
  // all_event_masks joins the selections of all clients on the root, not just this connection's.
  return XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
         (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool WindowManagerHasFullscreen(Display* display) {
  const Atom supported = AtomOf(display, WindowAtom::kNetSupported, true);
  const Atom fullscreen = AtomOf(display, WindowAtom::kNetWmStateFullscreen, true);
  if (supported == None || fullscreen == None || !EwmhWindowManagerRuns(display)) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  bool listed = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &left, &data) == Success &&
      type == XA_ATOM && format == 32) {
    // Xlib hands out format 32 items as longs, whatever their size, which is what Atom is too.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    listed = std::find(atoms, atoms + count, fullscreen) != atoms + count;
  }
  if (data != nullptr) XFree(data);
  return listed;
}

void AskWindowManagerFullscreen(const XWindowRef& x, bool fullscreen) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = AtomOf(x.display, WindowAtom::kNetWmState);
  event.xclient.format = 32;
  event.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
  event.xclient.data.l[1] = static_cast<long>(AtomOf(x.display, WindowAtom::kNetWmStateFullscreen));
  event.xclient.data.l[3] = 1;  // asked by an application
  // The message names the window but goes to the root, where the window manager's selected events
  // let it receive it.
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
}

void InsidePlacement::Ask(const XWindowRef& x, const Box& wanted, bool raise) {
  wanted_ = wanted;
  asked_ = wanted;
  // Each new request is allowed one correction of its own.
  corrected_ = false;
  MoveResize(x, asked_);
  if (raise) XRaiseWindow(x.display, x.window);
  XFlush(x.display);
}

bool InsidePlacement::Reached(const XWindowRef& x) {
  const std::optional<Box> inside = InsideOf(x);
  // A window that cannot be read counts as arrived, so nobody waits for it in vain.
  if (!inside || *inside == wanted_) return true;
  if (!corrected_ && inside->Width() == wanted_.Width() && inside->Height() == wanted_.Height()) {
    // Shifts the request by the error seen: wanted at 100,100 but found at 104,124, it asks for
    // 96,76. This waits for the right size, and happens once so that it cannot chase a window
    // manager that keeps moving the window.
    asked_ = Box::OfSize(asked_.x1 + wanted_.x1 - inside->x1, asked_.y1 + wanted_.y1 - inside->y1,
                         asked_.Width(), asked_.Height());
    corrected_ = true;
    MoveResize(x, asked_);
    XFlush(x.display);
  }
  // Also the answer right after a correction; a later call sees whether it worked.
  return false;
}

}  // namespace velmora
