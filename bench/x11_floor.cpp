// The least a window on X11 can cost, for the benchmarks' ratios: a bare
// Xlib program with one shared-memory image of the window's size, measured
// on the same server in the same run as the program.
//
//   x11_floor present SCALE FRAMES
//     a 640*SCALE x 480*SCALE window; prints the median time of putting the
//     whole image and waiting for the server's answer to a round trip
//     (XSync), where the key probe's presentation ends too, and the same for
//     the clock's box, as "floor-full-ms N" and "floor-clock-tick-ms N".
//   x11_floor first SCALE TITLE
//     the window named TITLE shown with one image put, then the clock's box
//     put once a second until it is ended (SIGTERM): its first frame,
//     memory, and idle CPU and wake-ups (its own and the server's) are the
//     floor of a program's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

struct FloorWindow {
  Display* display = nullptr;
  ::Window id = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

FloorWindow Open(int scale, const char* title) {
  FloorWindow window;
  window.display = XOpenDisplay(nullptr);
  if (window.display == nullptr || XShmQueryExtension(window.display) == False) {
    std::fprintf(stderr, "x11_floor: no display with shared memory\n");
    std::exit(2);
  }
  Display* display = window.display;
  const int screen = DefaultScreen(display);
  const unsigned width = 640u * scale;
  const unsigned height = 480u * scale;
  window.id = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, 0,
                                  BlackPixel(display, screen));
  XStoreName(display, window.id, title);
  XSelectInput(display, window.id, ExposureMask);
  XMapWindow(display, window.id);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != Expose);
  window.gc = XCreateGC(display, window.id, 0, nullptr);
  window.image =
      XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                      ZPixmap, nullptr, &window.segment, width, height);
  const std::size_t bytes = static_cast<std::size_t>(window.image->bytes_per_line) * height;
  window.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  window.segment.shmaddr = window.image->data =
      static_cast<char*>(shmat(window.segment.shmid, nullptr, 0));
  XShmAttach(display, &window.segment);
  XSync(display, False);
  shmctl(window.segment.shmid, IPC_RMID, nullptr);
  // Grey, which a poller tells from the black of an empty window.
  std::memset(window.image->data, 0xAA, bytes);
  return window;
}

// The median of the puts' times, as the program's are taken: on a loaded
// machine the mean is the load's as much as the put's.
double PutMs(const FloorWindow& window, int frames, int x, int y, int width, int height) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times_ms;
  for (int frame = 0; frame < frames; ++frame) {
    const Clock::time_point start = Clock::now();
    XShmPutImage(window.display, window.id, window.gc, window.image, x, y, x, y,
                 static_cast<unsigned>(width), static_cast<unsigned>(height), False);
    XSync(window.display, False);
    times_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(times_ms.begin(), times_ms.begin() + frames / 2, times_ms.end());
  return times_ms[static_cast<std::size_t>(frames / 2)];
}

// A whole number of at least 1, else 0.
int Count(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value >= 1 && value <= 1'000'000 ? static_cast<int>(value) : 0;
}

int Usage() {
  std::fprintf(stderr, "usage: x11_floor present SCALE FRAMES | x11_floor first SCALE TITLE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string_view mode = argv[1];
  const int scale = Count(argv[2]);
  if (scale < 1 || (mode != "present" && mode != "first")) return Usage();
  if (mode == "first") {
    const FloorWindow window = Open(scale, argv[3]);
    XShmPutImage(window.display, window.id, window.gc, window.image, 0, 0, 0, 0, 640u * scale,
                 480u * scale, False);
    XSync(window.display, False);
    for (;;) {
      sleep(1);
      PutMs(window, 1, 550 * scale, 11 * scale, 79 * scale, 15 * scale);
    }
  }
  const int frames = Count(argv[3]);
  if (frames < 1) return Usage();
  const FloorWindow window = Open(scale, "x11_floor");
  const double full_ms = PutMs(window, frames, 0, 0, 640 * scale, 480 * scale);
  // The clock's box of the program's layout, enlarged.
  const double tick_ms = PutMs(window, frames, 550 * scale, 11 * scale, 79 * scale, 15 * scale);
  std::printf("floor-full-ms %.3f\nfloor-clock-tick-ms %.4f\n", full_ms, tick_ms);
  return 0;
}
