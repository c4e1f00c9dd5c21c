// A test screen on the real window that prints every key byte it reads, one
// decimal number a line, until a break ends it (exit code 255).
#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/png_writer.h"
#include "hosts/shared/host_factory.h"
#include "os/safe_file.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/program_exit.h"

namespace {

struct Options {
  int present_frames = 0;
  std::string frame_path;
  bool stamp_first_frame = false;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: velmora2-keyprobe [--present-bench FRAMES] [--write-frame FILE.png]\n"
               "                         [--stamp-first-frame]\n");
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool has_value = i + 1 < argc;
    if (option == "--present-bench" && has_value) {
      const std::string_view count = argv[++i];
      const auto [end, error] =
          std::from_chars(count.data(), count.data() + count.size(), options.present_frames);
      if (error != std::errc() || end != count.data() + count.size() ||
          options.present_frames <= 0) {
        Usage();
      }
    } else if (option == "--write-frame" && has_value) {
      options.frame_path = argv[++i];
    } else if (option == "--stamp-first-frame") {
      options.stamp_first_frame = true;
    } else {
      Usage();
    }
  }
  return options;
}

// Every colour (index 0 in the background colour), the fill patterns,
// outlined bars and text with code page 437 characters: enough to see a wrong
// palette, scale or offset.
void DrawTestScreen() {
  using namespace velmora;
  SetBkColor(1);
  SetFillStyle(1, 7);
  Bar(0, 0, 639, 31);
  SetTextJustify(0, 2);
  SetColor(0);
  OutTextXY(8, 12, "Velmora II key probe: every key read prints as a byte");
  SetColor(15);
  for (int color = 0; color < 16; ++color) {
    SetFillStyle(1, color);
    Bar3D(8 + color * 39, 48, 40 + color * 39, 120, 0, false);
  }
  for (int pattern = 0; pattern <= 12; ++pattern) {
    SetFillStyle(pattern, 2 + pattern % 14);
    Bar(8 + pattern * 48, 136, 48 + pattern * 48, 260);
  }
  SetColor(14);
  SetFillStyle(9, 4);
  Bar3D(40, 300, 300, 420, 0, false);
  SetFillStyle(11, 10);
  Bar(340, 300, 600, 420);
  SetColor(11);
  SetTextJustify(1, 1);
  OutTextXY(170, 360, "\xC9\xCD\xCD\xBB \x82\x84\x94\x81 \xB0\xB1\xB2\xDB \x03\x04\x05\x06");
  SetTextJustify(0, 0);
  SetColor(15);
  OutTextXY(0, 479, "Break, Ctrl+Break or closing the window ends it.");
}

std::int64_t UnixNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The medians of presenting `frames` frames, each after `change` drew on
// the last one: to the frame sent, and to the server's answer to a round
// trip after it, where the floor's put ends too (bench/x11_floor.cpp); only
// the presentation is timed. Medians, since on a loaded machine the mean is
// the load's as much as the presentation's.
struct PresentTimes {
  double sent_ms;
  double shown_ms;
};

double Median(std::vector<double>& times_ms) {
  const auto middle = times_ms.begin() + static_cast<std::ptrdiff_t>(times_ms.size() / 2);
  std::nth_element(times_ms.begin(), middle, times_ms.end());
  return *middle;
}

template <typename Change>
PresentTimes PresentMs(velmora::Host& host, int frames, Change change) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> sent_ms;
  std::vector<double> shown_ms;
  for (int frame = 0; frame < frames; ++frame) {
    change(frame);
    const Clock::time_point start = Clock::now();
    velmora::PresentIfChanged();
    const Clock::time_point sent = Clock::now();
    host.WaitUntilPresented();
    const Clock::time_point shown = Clock::now();
    sent_ms.push_back(std::chrono::duration<double, std::milli>(sent - start).count());
    shown_ms.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
  }
  return {Median(sent_ms), Median(shown_ms)};
}

// A whole new frame each time, and a clock tick: the clock box redrawn with
// the next second, of which only the changed digits differ, as the program's
// clock does it (its box and text place from the program's layout).
void PresentBench(velmora::Host& host, int frames) {
  using namespace velmora;
  const PresentTimes full = PresentMs(host, frames, [](int frame) {
    SetFillStyle(1, frame % 2 == 0 ? 1 : 4);
    Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  });
  DrawTestScreen();
  PresentIfChanged();
  host.WaitUntilPresented();
  const PresentTimes tick = PresentMs(host, frames, [](int frame) {
    SetFillStyle(1, 7);
    Bar(550, 11, 628, 25);
    SetColor(1);
    SetTextJustify(0, 2);
    const int second = frame % 60;
    const char text[] = {'1',
                         '2',
                         ':',
                         '3',
                         '4',
                         ':',
                         static_cast<char>('0' + second / 10),
                         static_cast<char>('0' + second % 10),
                         '\0'};
    OutTextXY(557, 15, text);
  });
  std::printf(
      "present-full-ms %.3f\npresent-full-sent-ms %.3f\npresent-clock-tick-ms %.4f\n"
      "present-clock-tick-sent-ms %.4f\n",
      full.shown_ms, full.sent_ms, tick.shown_ms, tick.sent_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const std::unique_ptr<velmora::Host> host = velmora::MakeInteractiveHost();
  const velmora::HostAttachment attached(*host);
  try {
    velmora::InitGraph(velmora::kVgaDriver, velmora::kVgaHighMode, " ");
    if (velmora::GraphResult() != velmora::grOk) return 2;
    DrawTestScreen();
    const std::string reason =
        options.frame_path.empty()
            ? ""
            : velmora::WriteFileSafely(options.frame_path, velmora::FramePng(velmora::Screen()));
    if (!reason.empty()) {
      std::fprintf(stderr, "%s\n", reason.c_str());
      velmora::CloseGraph();
      return 1;
    }
    velmora::PresentIfChanged();
    if (options.stamp_first_frame) {
      std::fprintf(stderr, "first-frame-unix-ns %lld\n", static_cast<long long>(UnixNs()));
    }
    if (options.present_frames > 0) {
      PresentBench(*host, options.present_frames);
      velmora::CloseGraph();
      return 0;
    }
    while (true) {
      if (velmora::KeyPressed()) {
        std::printf("%u\n", static_cast<unsigned>(velmora::ReadKey()));
        std::fflush(stdout);
      }
    }
  } catch (const velmora::ProgramExit& exit) {
    velmora::CloseGraph();
    return exit.code;
  }
}
