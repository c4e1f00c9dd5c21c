// The record listing over a directory of many files: one redraw of the
// workspace while the directory stays as it was, and one after it changed,
// beside the floor of the same run: reading the directory's names and
// sorting them (readdir and qsort), which any listing of it costs. The
// directory is made once under $TMPDIR and removed at the end; a redraw
// after a change over 1.3 times the floor fails the run.
//
// usage: velmora_listing_bench [--files=N] [benchmark options]
//        velmora_listing_bench [--files=N] --make-records=DIR
//          (only makes DIR/ZAZNAMY, for the benchmarks of the real program)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "program/globals.h"
#include "readdir_qsort.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/workspace.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

int file_count = 100'000;

// Names as a records folder gathers them: long names sharing a base (each
// needs a generated short name), plain 8.3 names, and a few of other kinds.
void MakeRecords(const fs::path& records) {
  fs::create_directories(records);
  for (int i = 0; i < file_count; ++i) {
    char name[32];
    if (i % 4 == 0) {
      std::snprintf(name, sizeof name, "R%07d.TXT", i);
    } else {
      std::snprintf(name, sizeof name, "zapis z porady %06d.txt", i);
    }
    std::ofstream(records / name).put('x');
  }
  fs::create_directory(records / "ARCHIV");
}

// Redraws in the program's working directory with the listing layout.
template <typename BeforeRedraw>
void RedrawListing(benchmark::State& state, BeforeRedraw before_redraw) {
  ScriptedHost host;
  const HostAttachment attached(host);
  ResetGlobals();
  ResetPlatform();
  CommandDisplay = false;
  InitGraph(kVgaDriver, kVgaHighMode, " ");
  for (auto _ : state) {
    before_redraw();
    DrawWorkspace();
  }
  CloseGraph();
  ResetPlatform();
  state.counters["files"] = file_count;
}

// Every menu step while the directory stays as it is.
void BM_ListingRedrawUnchanged(benchmark::State& state) {
  RedrawListing(state, [] {});
}
BENCHMARK(BM_ListingRedrawUnchanged)->Unit(benchmark::kMillisecond);

// The first redraw after the directory changed: read and named afresh.
void BM_ListingRedrawAfterAChange(benchmark::State& state) {
  int step = 0;
  RedrawListing(state, [&step] {
    const fs::path marker = fs::path("ZAZNAMY") / "ZMENA.TXT";
    if (step++ % 2 == 0) {
      std::ofstream(marker).put('x');
    } else {
      fs::remove(marker);
    }
  });
}
BENCHMARK(BM_ListingRedrawAfterAChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReaddirQsortFloor(benchmark::State& state) {
  for (auto _ : state) {
    const long count = ReaddirQsort("ZAZNAMY");
    if (count < 0) {
      state.SkipWithError("no ZAZNAMY");
      return;
    }
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ReaddirQsortFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual table and keeps each benchmark's CPU time for the ratio:
// on a loaded machine the wall clock counts the waits for a processor too.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred) ms_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }
  double Ms(const std::string& name) const {
    const auto found = ms_.find(name);
    return found == ms_.end() ? -1 : found->second;
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--files="))
      velmora::file_count = static_cast<int>(std::strtol(argv[i] + 8, nullptr, 10));
    // The same records for the benchmarks of the real program.
    if (arg.starts_with("--make-records=")) {
      velmora::MakeRecords(std::filesystem::path(arg.substr(15)) / "ZAZNAMY");
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  namespace fs = std::filesystem;
  const velmora::TempDir dir;
  velmora::MakeRecords(dir.Path() / "ZAZNAMY");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  // A directory's time stamp proves it unchanged only once it is this old.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  velmora::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::current_path(previous);
  const double redraw_ms = reporter.Ms("BM_ListingRedrawAfterAChange");
  const double floor_ms = reporter.Ms("BM_ReaddirQsortFloor");
  if (redraw_ms < 0 || floor_ms <= 0) return 0;
  constexpr double kGoal = 1.3;
  const double ratio = redraw_ms / floor_ms;
  std::printf(
      "\nfirst redraw after a change: %.1f ms, readdir + qsort %.1f ms: %.2fx (goal <= %gx)%s\n",
      redraw_ms, floor_ms, ratio, kGoal, ratio <= kGoal ? "" : "  MISSED");
  return ratio <= kGoal ? 0 : 1;
}
