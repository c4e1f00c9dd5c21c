// The Win32 host's frame presentation: the time of one Present of a frame
// whose every pixel changed, and of one whose clock box alone changed, in the
// window as the desktop opened it. Prints the median, mean and 95th
// percentile of each, in milliseconds. Each is timed as the floor's copy is
// (bench/win32_floor.cpp): to the message queue emptied after it, where wine
// puts the window's surface to the X server, as the program's next wait
// does.
// usage: velmora_win32_present_bench [FRAMES]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/framebuffer.h"
#include "hosts/shared/host_factory.h"
#include "program/layout.h"
#include "runtime/host.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int frames =
      argc > 1 ? std::max(1, static_cast<int>(std::strtol(argv[1], nullptr, 10))) : 300;
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  if (!host->OpenDisplay()) {
    std::fputs("velmora_win32_present_bench: no display\n", stderr);
    return 2;
  }
  // Two frames that differ in every pixel, so nothing can be skipped.
  std::vector<velmora::Framebuffer> pictures(2);
  for (int y = 0; y < velmora::kScreenHeight; ++y) {
    for (int x = 0; x < velmora::kScreenWidth; ++x) {
      pictures[0].Put(x, y, static_cast<std::uint8_t>((x / 8 + y / 8) % 16));
      pictures[1].Put(x, y, static_cast<std::uint8_t>((x / 8 + y / 8 + 1) % 16));
    }
  }
  const velmora::Box whole = velmora::kWholeScreen;
  const velmora::Box tick = velmora::kClockBox;
  std::vector<velmora::InputEvent> ignored;
  const auto time_presents = [&](const velmora::Box& box) {
    std::vector<double> times_ms;
    for (int i = 0; i < frames; ++i) {
      const Clock::time_point start = Clock::now();
      host->Present(pictures[static_cast<std::size_t>(i % 2)], box);
      host->WaitUntilPresented();
      host->WaitEvents(0, velmora::Host::WaitFor::kPauseEnd, ignored);
      times_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times_ms.begin(), times_ms.end());
    double total_ms = 0;
    for (const double ms : times_ms) total_ms += ms;
    std::printf("%.4f %.4f %.4f ", times_ms[times_ms.size() / 2], total_ms / frames,
                times_ms[times_ms.size() * 95 / 100]);
  };
  time_presents(whole);
  time_presents(tick);
  std::printf("\n");
  host->CloseDisplay();
  return 0;
}
