// The record listing over a directory of many files: one redraw of the
// workspace while the directory stays as it was, and one after it changed.
// The directory is made once under $TMPDIR and removed at the end.
//
// usage: velmora_listing_bench [--files=N] [benchmark options]

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "hosts/scripted/scripted_host.h"
#include "program/globals.h"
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

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--files="))
      velmora::file_count = static_cast<int>(std::strtol(argv[i] + 8, nullptr, 10));
  }
  benchmark::Initialize(&argc, argv);
  namespace fs = std::filesystem;
  const velmora::TempDir dir;
  velmora::MakeRecords(dir.Path() / "ZAZNAMY");
  const fs::path previous = fs::current_path();
  fs::current_path(dir.Path());
  // A directory's time stamp proves it unchanged only once it is this old.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(previous);
  return 0;
}
