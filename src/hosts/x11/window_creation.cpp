/*
 * Makes the host's window unseen, then gives it its properties, maps it and fits it to the screen
 * with the borders it turns out to have. PrepareFittedWindow picks the visual and a size without
 * borders; its result carries the usable area to ShowFittedWindow, which fits again once FrameOf
 * has an answer. Properties are set before mapping, because a window manager reads them as it
 * takes the window over. Waits for the window manager are bounded by kFrameWaitMs each, and they
 * leave events they do not look for in Xlib's queue for the host.
 */
#include "hosts/x11/window_creation.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/posix_desktop/console.h"
#include "hosts/posix_desktop/window_icon.h"
#include "hosts/x11/atom_cache.h"
#include "hosts/x11/x_window.h"
#include "text/transliteration.h"

namespace velmora {
namespace {

// How long a window manager may take to map and frame a new window.
constexpr std::int64_t kFrameWaitMs = 500;

// A title bar of 30 pixels and borders of 5: the largest of common window
// managers', assumed where one runs without saying (twm sets no
// _NET_FRAME_EXTENTS).
constexpr WindowBorders kAssumedBorders{5, 30, 5, 5};

// Reads `count` cardinals of a window's property; nullopt when it has
// fewer or none.
std::optional<std::vector<long>> Cardinals(Display* display, Window window, Atom property,
                                           long count) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<long>> values;
  // Xlib hands format 32 items over as longs, even where a long has 8 bytes, hence the cast below.
  // A property shorter than asked is refused whole: with count 8, one of 4 values gives nullopt.
  if (XGetWindowProperty(display, window, property, 0, count, False, XA_CARDINAL, &type, &format,
                         &items, &left, &data) == Success &&
      type == XA_CARDINAL && format == 32 && items >= static_cast<unsigned long>(count)) {
    const auto* longs = reinterpret_cast<const long*>(data);
    values.emplace(longs, longs + count);
  }
  // Xlib can allocate a buffer for a reply the test above refuses, so it is freed on both paths.
  if (data != nullptr) XFree(data);
  return values;
}

// The screen less the panels, as the window manager gives it for the
// current desktop (_NET_WORKAREA), else the whole screen.
Box UsableArea(Display* display) {
  const XWindowRef root{display, DefaultRootWindow(display)};
  const Box screen = ScreenBox(root);
  // Desktop 0 stands where the window manager does not name a current one.
  long desktop = 0;
  if (const auto current =
          Cardinals(display, root.window, AtomOf(display, WindowAtom::kNetCurrentDesktop), 1)) {
    desktop = (*current)[0];
  }
  // The work areas lie one after another, four values (x, y, width, height) to a desktop. For
  // desktop 2, 12 values are read and those at 8 to 11 used; a list too short for that gives the
  // whole screen.
  const auto areas =
      Cardinals(display, root.window, AtomOf(display, WindowAtom::kNetWorkarea), 4 * (desktop + 1));
  if (!areas) return screen;
  const long* area = areas->data() + 4 * desktop;
  const Box work = Box::OfSize(static_cast<int>(area[0]), static_cast<int>(area[1]),
                               static_cast<int>(area[2]), static_cast<int>(area[3]));
  // The part of the work area on the screen: with a screen from 0 to 1920 and a work area from 0
  // to 3840, x2 is 1920. A work area beside the screen leaves an empty box, and the screen is
  // taken instead.
  const Box inside{std::max(work.x1, screen.x1), std::max(work.y1, screen.y1),
                   std::min(work.x2, screen.x2), std::min(work.y2, screen.y2)};
  return inside.Empty() ? screen : inside;
}

// A visual and the depth that belongs to it; the server refuses a window whose two do not match. A
// null visual means that none was found.
struct ChosenVisual {
  Visual* visual = nullptr;
  int depth = 0;
};

// The default visual comes first because a window of it can use the root's colormap. Otherwise
// true colour is looked for at depth 24, then 16.
ChosenVisual ChooseVisual(Display* display) {
  const int screen = DefaultScreen(display);
  Visual* standard = DefaultVisual(display, screen);
  if (standard->c_class == TrueColor || standard->c_class == DirectColor) {
    return {standard, DefaultDepth(display, screen)};
  }
  XVisualInfo info{};
  for (const int depth : {24, 16}) {
    if (XMatchVisualInfo(display, screen, depth, TrueColor, &info) != 0)
      return {info.visual, depth};
  }
  return {};
}

// The length is in bytes, without a terminator. Replacing the property leaves no tail of a longer
// earlier text.
void SetUtf8Property(Display* display, Window window, WindowAtom name, const std::string& utf8) {
  XChangeProperty(display, window, AtomOf(display, name), AtomOf(display, WindowAtom::kUtf8String),
                  8, PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                  static_cast<int>(utf8.size()));
}

// The program's file name, as the desktop tells programs apart.
std::string ProgramName() {
  char path[4096];
  // readlink writes no terminator, so one byte is held back for it.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "velmora2";
  path[length] = '\0';
  // From "/opt/games/velmora2" this leaves "velmora2".
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

void SetIcon(Display* display, Window window) {
  const std::vector<std::uint32_t>& pixels = WindowIconPixels();
  // Format 32 properties are longs in Xlib, whatever their size on the wire.
  std::vector<unsigned long> icon;
  // Two more places for the width and height that stand before the pixels. The icon is square, so
  // both are the same constant; one of 48 by 48 would take 2 + 2304 = 2306 entries.
  icon.reserve(pixels.size() + 2);
  icon.push_back(kWindowIconSize);
  icon.push_back(kWindowIconSize);
  icon.insert(icon.end(), pixels.begin(), pixels.end());
  XChangeProperty(display, window, AtomOf(display, WindowAtom::kNetWmIcon), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
}

void SetProperties(Display* display, Window window, const char* title, const Box& inside) {
  XSizeHints* size = XAllocSizeHints();
  // USPosition marks the place as the user's choice, which window managers tend to keep, where
  // they may choose their own for a program's.
  size->flags = USPosition | PMinSize;
  size->x = inside.x1;
  size->y = inside.y1;
  size->min_width = kScreenWidth;
  size->min_height = kScreenHeight;
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  // The class hint points into this string, which must therefore outlive XSetClassHint. XFree
  // below releases the hint's struct alone, not the name.
  std::string name = ProgramName();
  XClassHint* class_hint = XAllocClassHint();
  class_hint->res_name = name.data();
  class_hint->res_class = name.data();
  XSetWMNormalHints(display, window, size);
  XSetWMHints(display, window, hints);
  XSetClassHint(display, window, class_hint);
  XFree(class_hint);
  XFree(hints);
  XFree(size);
  // The buffer starts as zeros and its last byte is held back, so a name cut short still ends in a
  // zero for strlen.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host),
                    static_cast<int>(std::strlen(host)));
  }
  SetWindowTitle(display, window, title);
  // Both arrive as WM_PROTOCOLS client messages, which X11Host::Handle answers. Listing a protocol
  // here without answering it there would make the window look hung or ignore its close button.
  std::array<Atom, 2> protocols = {AtomOf(display, WindowAtom::kWmDeleteWindow),
                                   AtomOf(display, WindowAtom::kNetWmPing)};
  XSetWMProtocols(display, window, protocols.data(), static_cast<int>(protocols.size()));
  // A long, as format 32 needs. The number means something only together with the machine's name
  // set above.
  const long pid = getpid();
  XChangeProperty(display, window, AtomOf(display, WindowAtom::kNetWmPid), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  const Atom normal = AtomOf(display, WindowAtom::kNetWmWindowTypeNormal);
  XChangeProperty(display, window, AtomOf(display, WindowAtom::kNetWmWindowType), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&normal), 1);
  SetIcon(display, window);
}

// Waits at most until `deadline_ms` for the connection to have something.
void WaitForTraffic(Display* display, std::int64_t deadline_ms) {
  const std::int64_t left = deadline_ms - MonotonicMs();
  if (left <= 0) return;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  // At most 5 ms at a time, so the callers' loops look at their own condition again soon: with 300
  // ms left it waits 5, with 3 left it waits 3.
  poll(&connection, 1, static_cast<int>(std::min<std::int64_t>(left, 5)));
}

// Waits for the window to be mapped; its other events stay queued.
void WaitForMap(Display* display, Window window) {
  const std::int64_t deadline = MonotonicMs() + kFrameWaitMs;
  XEvent event;
  while (MonotonicMs() < deadline) {
    XFlush(display);
    // This takes the MapNotify out of the queue. It comes only if the event mask given to
    // PrepareFittedWindow has StructureNotifyMask, as the host's has; without it the loop would
    // run to its deadline.
    if (XCheckTypedWindowEvent(display, window, MapNotify, &event) == True) return;
    WaitForTraffic(display, deadline);
    // Reads what has arrived into Xlib's queue and removes nothing from it.
    XPending(display);
  }
}

// One border that is not 0 is enough: a title bar alone counts. Four zeros count as no answer yet,
// so FrameOf goes on waiting through them.
bool Known(const WindowBorders& borders) {
  return (borders.top | borders.left | borders.bottom | borders.right) != 0;
}

std::optional<WindowBorders> FrameExtents(Display* display, Window window, Atom extents) {
  const auto values = Cardinals(display, window, extents, 4);
  if (!values) return std::nullopt;
  // The property's order is left, right, top, bottom, while WindowBorders takes left, top, right,
  // bottom. The values 5, 6, 30, 7 therefore become {5, 30, 6, 7}.
  const WindowBorders borders{static_cast<int>((*values)[0]), static_cast<int>((*values)[2]),
                              static_cast<int>((*values)[1]), static_cast<int>((*values)[3])};
  if (!Known(borders)) return std::nullopt;
  return borders;
}

// Borders and how they were learnt. `assumed` decides in ShowFittedWindow whether the window
// manager or the server is relied on for the place.
struct Frame {
  WindowBorders borders;
  bool assumed = false;
};

// The borders once the window manager has told them, kAssumedBorders when
// one runs without telling; all 0 without one.
Frame FrameOf(Display* display, Window window) {
  const Atom extents = AtomOf(display, WindowAtom::kNetFrameExtents);
  std::optional<WindowBorders> borders = FrameExtents(display, window, extents);
  // Only a window manager that speaks EWMH is given time to set the property; with another the
  // wait would be spent for nothing.
  if (!borders && EwmhWindowManagerRuns(display)) {
    const std::int64_t deadline = MonotonicMs() + kFrameWaitMs;
    XEvent event;
    // Borders set between the first read and this loop are not missed: the window has selected
    // property changes since it was made, so their event is in the queue.
    while (!borders && MonotonicMs() < deadline) {
      // Only the frame's property changes are wanted here; other events stay queued.
      bool changed = false;
      // Takes out the property events queued so far before reading once, so several changes in a
      // row cost one read.
      while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event) == True) {
        changed = changed || event.xproperty.atom == extents;
      }
      if (changed) {
        borders = FrameExtents(display, window, extents);
      } else {
        WaitForTraffic(display, deadline);
        XPending(display);
      }
    }
  }
  if (borders) return {*borders};
  // Reached also when a window manager that speaks EWMH stayed silent until the deadline.
  if (WindowManagerRuns(display)) return {kAssumedBorders, true};
  return {};
}

// Where the window manager said nothing of its frame, the inside is placed
// through the server.
void PlaceInside(const XWindowRef& x, const Box& inside) {
  InsidePlacement placement;
  placement.Ask(x, inside, false);
  const std::int64_t deadline = MonotonicMs() + kFrameWaitMs;
  // The wait ends at the deadline even if the place is not reached, so a window manager that
  // insists on its own cannot hold up the start.
  while (!placement.Reached(x) && MonotonicMs() < deadline) {
    WaitForTraffic(x.display, deadline);
    XPending(x.display);
  }
}

}  // namespace

PreparedWindow PrepareFittedWindow(Display* display, long event_mask) {
  const ChosenVisual chosen = ChooseVisual(display);
  if (chosen.visual == nullptr) return {};
  PreparedWindow prepared;
  prepared.managed = WindowManagerRuns(display);
  prepared.usable = UsableArea(display);
  // Fitted with borders of 0, as none are known before the window is framed.
  prepared.first = FitWindow(prepared.usable, {});
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  XSetWindowAttributes attributes{};
  // Without a background the server paints nothing into the window by itself, so no blank colour
  // flashes up before the first frame.
  attributes.background_pixmap = None;
  // Must be given: the default copies the parent's border, which the server refuses for a window
  // of another depth than the root.
  attributes.border_pixel = 0;
  // FrameOf waits for property changes, so they are selected here whatever the caller asked for.
  attributes.event_mask = event_mask | PropertyChangeMask;
  unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask;
  // The root's colormap fits only its own visual; without a matching one the server would refuse
  // the window. The caller receives this colormap and has to free it.
  if (chosen.visual != DefaultVisual(display, screen)) {
    prepared.colormap = XCreateColormap(display, root, chosen.visual, AllocNone);
    attributes.colormap = prepared.colormap;
    mask |= CWColormap;
  }
  const Box& inside = prepared.first.inside;
  prepared.window =
      XCreateWindow(display, root, inside.x1, inside.y1, static_cast<unsigned>(inside.Width()),
                    static_cast<unsigned>(inside.Height()), 0, chosen.depth, InputOutput,
                    chosen.visual, mask, &attributes);
  return prepared;
}

CreatedWindow ShowFittedWindow(Display* display, const PreparedWindow& prepared,
                               const char* title) {
  // Starts from the fit without borders, which is also the result when nothing frames the window.
  CreatedWindow created{prepared.window, prepared.colormap, prepared.first.inside.Width(),
                        prepared.first.inside.Height(), prepared.first.fits};
  SetProperties(display, created.window, title, prepared.first.inside);
  XMapRaised(display, created.window);
  // Unmanaged, the window is shown as the server takes the request, and
  // nobody frames it.
  if (!prepared.managed) {
    XFlush(display);
    return created;
  }
  WaitForMap(display, created.window);
  const Frame frame = FrameOf(display, created.window);
  if (!Known(frame.borders)) return created;
  const WindowPlacement fitted = FitWindow(prepared.usable, frame.borders);
  const XWindowRef x{display, created.window};
  // With borders of 5 at the left and 30 at the top, an inside wanted at (105, 130) is asked for
  // as (100, 100) below; PlaceInside is given the inside itself.
  if (frame.assumed) {
    PlaceInside(x, fitted.inside);
  } else {
    // The window manager takes the place asked for as its frame's.
    XMoveResizeWindow(display, created.window, fitted.inside.x1 - frame.borders.left,
                      fitted.inside.y1 - frame.borders.top,
                      static_cast<unsigned>(fitted.inside.Width()),
                      static_cast<unsigned>(fitted.inside.Height()));
    XFlush(display);
  }
  // The size asked for, not one confirmed. If the window ends up with another, its ConfigureNotify
  // corrects the host's copy.
  created.width = fitted.inside.Width();
  created.height = fitted.inside.Height();
  created.fits = fitted.fits;
  return created;
}

void SetWindowTitle(Display* display, Window window, const std::string& utf8) {
  // The old names in Latin-1 where the title has no other characters, else
  // in UTF-8 too: Xlib's conversion to compound text would load its locale
  // tables for every title.
  std::string latin1;
  const char* at = utf8.c_str();
  bool plain = true;
  // Stops at the first character above 0xFF; latin1 is incomplete then, but not used. The two
  // UTF-8 bytes of "é" give the single byte 0xE9, while a dash U+2013 makes the title not plain.
  while (*at != '\0' && plain) {
    const char32_t code_point = NextCodePoint(at);
    plain = code_point <= 0xFF;
    latin1.push_back(static_cast<char>(code_point));
  }
  const std::string& old_name = plain ? latin1 : utf8;
  // XA_STRING means Latin-1 to its readers, so UTF-8 bytes need the other type.
  const Atom type = plain ? XA_STRING : AtomOf(display, WindowAtom::kUtf8String);
  for (const Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(old_name.data()),
                    static_cast<int>(old_name.size()));
  }
  SetUtf8Property(display, window, WindowAtom::kNetWmName, utf8);
  SetUtf8Property(display, window, WindowAtom::kNetWmIconName, utf8);
  XFlush(display);
}

}  // namespace velmora
