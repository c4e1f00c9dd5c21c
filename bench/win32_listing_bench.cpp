// The record listing over a big ZAZNAMY in the current folder, beside its
// floor measured in the same run: the first redraw of the workspace after
// the folder changed against one bare enumeration of the folder by the
// system, then redraws of the unchanged folder, and the memory the listing
// took. Prints the entries, then in milliseconds and bytes: floor, first
// redraw (medians over ROUNDS), unchanged redraw median and maximum, the
// process's peak before the first listing and after it. With "floor", only
// the floor's own memory: the process's peak before and after one bare
// enumeration (a process of its own, as a peak never comes down).
//
// usage: velmora_win32_listing_bench [ROUNDS | floor]   (in a folder holding ZAZNAMY)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "os/directory_listing.h"
#include "os/process_memory.h"
#include "program/globals.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/workspace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <typename Step>
double Milliseconds(Step step) {
  const Clock::time_point start = Clock::now();
  step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

// A file made or removed in turn, so that every redraw after it reads the
// folder afresh.
void ChangeTheFolder(int step) {
  const fs::path marker = fs::path("ZAZNAMY") / "ZMENA.TXT";
  if (step % 2 == 0) {
    std::ofstream(marker).put('x');
  } else {
    fs::remove(marker);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!fs::is_directory("ZAZNAMY")) {
    std::fputs("velmora_win32_listing_bench: no ZAZNAMY in the current folder\n", stderr);
    return 2;
  }
  if (argc > 1 && std::string_view(argv[1]) == "floor") {
    const std::size_t peak_before = velmora::PeakMemoryBytes();
    const std::size_t entries = velmora::CountEntries("ZAZNAMY");
    std::printf("%zu %zu %zu\n", entries, peak_before, velmora::PeakMemoryBytes());
    return 0;
  }
  const int rounds =
      argc > 1 ? std::max(1, static_cast<int>(std::strtol(argv[1], nullptr, 10))) : 7;
  velmora::ScriptedHost host;
  const velmora::HostAttachment attached(host);
  velmora::ResetGlobals();
  velmora::ResetPlatform();
  velmora::CommandDisplay = false;
  velmora::InitGraph(velmora::kVgaDriver, velmora::kVgaHighMode, " ");

  // The listing's memory first: the floor's own reading raises the peak too.
  const std::size_t peak_before = velmora::PeakMemoryBytes();
  velmora::DrawWorkspace();
  const std::size_t peak_after = velmora::PeakMemoryBytes();

  std::vector<double> floor_ms;
  std::vector<double> first_ms;
  std::size_t entries = 0;
  for (int round = 0; round < rounds; ++round) {
    floor_ms.push_back(Milliseconds([&] { entries = velmora::CountEntries("ZAZNAMY"); }));
    ChangeTheFolder(round);
    first_ms.push_back(Milliseconds([] { velmora::DrawWorkspace(); }));
  }
  constexpr int kUnchangedRedraws = 20;
  std::vector<double> unchanged_ms;
  unchanged_ms.reserve(kUnchangedRedraws);
  for (int redraw = 0; redraw < kUnchangedRedraws; ++redraw) {
    unchanged_ms.push_back(Milliseconds([] { velmora::DrawWorkspace(); }));
  }
  velmora::CloseGraph();
  velmora::ResetPlatform();
  if (rounds % 2 == 1) ChangeTheFolder(1);  // the marker removed again
  std::printf("%zu %.1f %.1f %.2f %.2f %zu %zu\n", entries, Median(floor_ms), Median(first_ms),
              Median(unchanged_ms), *std::max_element(unchanged_ms.begin(), unchanged_ms.end()),
              peak_before, peak_after);
  return 0;
}
