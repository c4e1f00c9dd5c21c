// Watches a small patch of the program's window from outside, once a
// millisecond, and prints when it changed, on CLOCK_REALTIME:
//
//   frame_poller first TITLE X Y W H
//     waits for a window named TITLE to be mapped, then for the patch to
//     show anything but black; prints "mapped-unix-ns N" and
//     "first-frame-unix-ns N".
//   frame_poller changes TITLE SECONDS X Y W H
//     for SECONDS, prints "change-unix-ns N" each time the patch changed.
//
// The patch (X, Y, W, H) is in frame pixels (640 x 480); the window's
// enlargement and centring are undone as the program does them. Times are
// taken after each grab, so they are upper bounds. One
// XGetImage of a few hundred pixels costs the server far less than a whole
// window's dump, so the poller hardly slows what it measures.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

std::int64_t UnixNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepOneMs() {
  const timespec pause{0, 1'000'000};
  nanosleep(&pause, nullptr);
}

bool Named(Display* display, Window window, std::string_view title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// A viewable window named `title` among the root's children and theirs
// (a window manager's frame holds the program's window).
Window FindWindow(Display* display, Window parent, std::string_view title, int depth) {
  Window root_return = 0;
  Window parent_return = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (Named(display, children[i], title) && Viewable(display, children[i])) {
      found = children[i];
    } else if (depth > 0) {
      found = FindWindow(display, children[i], title, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// A whole number argument; anything else ends the poller, which a test
// would otherwise read as a patch at 0.
int Number(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') {
    std::fprintf(stderr, "frame_poller: not a number: %s\n", text);
    std::exit(2);
  }
  return static_cast<int>(value);
}

struct Patch {
  int x = 0, y = 0, width = 1, height = 1;
};

// The patch in window pixels, as the program places the frame.
Patch OnWindow(Display* display, Window window, const Patch& frame_patch) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const int scale =
      std::max(1, std::min(attributes.width / kFrameWidth, attributes.height / kFrameHeight));
  const int left = std::max(0, (attributes.width - kFrameWidth * scale) / 2);
  const int top = std::max(0, (attributes.height - kFrameHeight * scale) / 2);
  return {left + frame_patch.x * scale, top + frame_patch.y * scale, frame_patch.width * scale,
          frame_patch.height * scale};
}

// The patch's pixels, or empty when the window could not be read.
std::vector<char> Grab(Display* display, Window window, const Patch& patch) {
  XImage* image = XGetImage(display, window, patch.x, patch.y, static_cast<unsigned>(patch.width),
                            static_cast<unsigned>(patch.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<char> bytes(
      image->data,
      image->data + static_cast<std::ptrdiff_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return bytes;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: frame_poller first TITLE X Y W H\n"
               "       frame_poller changes TITLE SECONDS X Y W H\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const std::string title = argv[2];
  const int patch_at = mode == "first" ? 3 : 4;
  if ((mode != "first" && mode != "changes") || argc != patch_at + 4) return Usage();
  const Patch frame_patch{Number(argv[patch_at]), Number(argv[patch_at + 1]),
                          Number(argv[patch_at + 2]), Number(argv[patch_at + 3])};
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "frame_poller: no display\n");
    return 1;
  }
  // The window may go between a look and a grab.
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  const std::int64_t give_up_ns = UnixNs() + 20'000'000'000;
  Window window = 0;
  while ((window = FindWindow(display, root, title, 2)) == 0) {
    if (UnixNs() > give_up_ns) {
      std::fprintf(stderr, "frame_poller: no window \"%s\"\n", title.c_str());
      return 1;
    }
    SleepOneMs();
  }
  std::printf("mapped-unix-ns %lld\n", static_cast<long long>(UnixNs()));
  const Patch patch = OnWindow(display, window, frame_patch);
  if (mode == "first") {
    while (UnixNs() < give_up_ns) {
      const std::vector<char> bytes = Grab(display, window, patch);
      const std::int64_t taken_ns = UnixNs();
      if (std::any_of(bytes.begin(), bytes.end(), [](char byte) { return byte != 0; })) {
        std::printf("first-frame-unix-ns %lld\n", static_cast<long long>(taken_ns));
        return 0;
      }
      SleepOneMs();
    }
    std::fprintf(stderr, "frame_poller: the window stayed black\n");
    return 1;
  }
  const std::int64_t end_ns = UnixNs() + std::int64_t{Number(argv[3])} * 1'000'000'000;
  std::vector<char> last = Grab(display, window, patch);
  while (UnixNs() < end_ns) {
    SleepOneMs();
    std::vector<char> bytes = Grab(display, window, patch);
    // After the grab: the change was on screen by then at the latest.
    const std::int64_t taken_ns = UnixNs();
    if (bytes.empty()) return 1;
    if (bytes != last) std::printf("change-unix-ns %lld\n", static_cast<long long>(taken_ns));
    last = std::move(bytes);
  }
  return 0;
}
