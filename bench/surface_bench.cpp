#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/framebuffer.h"
#include "gfx/scaler.h"
#include "runtime/embedding.h"
#include "runtime/graph.h"
#include "screen/primitives.h"
#include "text/text.h"

namespace velmora {
namespace {

constexpr std::size_t kFrameBytes = std::size_t{kScreenWidth} * kScreenHeight;
constexpr int kTextChars = 80;

// The fills are read against this: the least any full-screen write can cost.
void BM_MemsetFloor(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(kFrameBytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), value++ & 15, buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_MemsetFloor);

void BM_BarPattern11FullScreen(benchmark::State& state) {
  const auto frame = std::make_unique<Framebuffer>();
  frame->SetFillStyle(11, 1);
  for (auto _ : state) {
    frame->Bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    benchmark::DoNotOptimize(frame->Pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_BarPattern11FullScreen);

void BM_OutTextXY(benchmark::State& state) {
  const auto frame = std::make_unique<Framebuffer>();
  std::string chars;
  for (int i = 0; i < kTextChars; ++i) chars += static_cast<char>(' ' + (i * 7) % 95);
  const Text text(chars);
  for (auto _ : state) {
    frame->OutTextXY(0, 236, text);
    benchmark::DoNotOptimize(frame->Pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * text.Length()));
}
BENCHMARK(BM_OutTextXY);

// The least the same line of text can cost: its glyphs' pixels alone, each
// row blended into the frame through a mask of its lanes, with nothing kept
// of what was drawn and nothing clipped.
void BM_GlyphPixelsFloor(benchmark::State& state) {
  std::array<std::uint64_t, 256> row_masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned pixel = 0; pixel < 8; ++pixel) {
      if ((bits & (0x80u >> pixel)) != 0) row_masks[bits] |= std::uint64_t{0xFF} << (8 * pixel);
    }
  }
  std::vector<std::uint8_t> frame(kFrameBytes);
  std::vector<std::uint8_t> codes;
  codes.reserve(kTextChars);
  for (int i = 0; i < kTextChars; ++i)
    codes.push_back(static_cast<std::uint8_t>(' ' + (i * 7) % 95));
  const std::uint64_t color = 0x0F0F0F0F0F0F0F0Full;
  for (auto _ : state) {
    for (int i = 0; i < kTextChars; ++i) {
      const auto& glyph = kFont8x8[codes[static_cast<std::size_t>(i)]];
      for (int row = 0; row < 8; ++row) {
        std::uint8_t* target =
            &frame[static_cast<std::size_t>(228 + row) * kScreenWidth + std::size_t{8} * i];
        const std::uint64_t mask = row_masks[glyph[static_cast<std::size_t>(row)]];
        std::uint64_t lanes;
        std::memcpy(&lanes, target, 8);
        lanes = (lanes & ~mask) | (color & mask);
        std::memcpy(target, &lanes, 8);
      }
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTextChars));
}
BENCHMARK(BM_GlyphPixelsFloor);

// The program's largest box: the work panel under the menu bar.
void BM_DrawFrameBoxWorkPanel(benchmark::State& state) {
  for (auto _ : state) {
    DrawFrameBox(5, 5, 634, 400, 11, 1);
    benchmark::DoNotOptimize(Screen().Pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawFrameBoxWorkPanel);

// A whole frame expanded into a window at scales 1 to 4, 32-bit, by each
// expansion path the processor runs (the argument's index into them).
void BM_ScaleFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::span<const ExpandPath> paths = RunnablePaths();
  const auto path_index = static_cast<std::size_t>(state.range(1));
  if (path_index >= paths.size()) {
    state.SkipWithError("no such path here");
    return;
  }
  const ExpandPath path = paths[path_index];
  state.SetLabel(PathName(path));
  std::vector<std::uint8_t> indices(kFrameBytes);
  for (std::size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<std::uint8_t>(i * 7 / 5);
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  std::vector<std::uint8_t> window(static_cast<std::size_t>(width) * height * 4);
  const PixelTarget target{window.data(), width * 4, 4, width, height};
  const TargetColors colors = MapColors(
      [](Rgb rgb) { return std::uint32_t{rgb.r} << 16 | std::uint32_t{rgb.g} << 8 | rgb.b; });
  for (auto _ : state) {
    ScaleFrame({indices, 1}, colors, target, path);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * window.size()));
}
BENCHMARK(BM_ScaleFrame)->ArgsProduct({{1, 2, 3, 4}, {0, 1, 2, 3}});

// Prints the usual table and keeps the best time of each benchmark (over
// repetitions too) for the summary against the floor.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so redirected output stays plain text.
  SummaryReporter() : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With --benchmark_report_aggregates_only the median is all there is;
      // otherwise the fastest repetition is never slower than it.
      const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
      if (run.error_occurred || !usable) continue;
      const double ns =
          run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      auto [entry, inserted] = best_ns_.try_emplace(run.run_name.function_name, ns);
      if (!inserted) entry->second = std::min(entry->second, ns);
    }
  }

  // Negative when the benchmark did not run (filtered out or failed).
  double BestNs(const std::string& name) const {
    const auto entry = best_ns_.find(name);
    return entry == best_ns_.end() ? -1 : entry->second;
  }

 private:
  std::map<std::string, double> best_ns_;
};

// Prints each figure beside its floor and goal; false when a goal was missed.
bool PrintSummary(const SummaryReporter& reporter) {
  bool met = true;
  const auto ratio_line = [&](const char* label, const char* name, const char* floor_name,
                              const char* floor_label, double goal) {
    const double ns = reporter.BestNs(name);
    const double floor_ns = reporter.BestNs(floor_name);
    if (ns < 0 || floor_ns <= 0) return;
    const double ratio = ns / floor_ns;
    met = met && ratio <= goal;
    std::printf("%s: %.1fx %s (goal <= %gx)%s\n", label, ratio, floor_label, goal,
                ratio <= goal ? "" : "  MISSED");
  };
  std::printf("\n");
  if (const double floor_ns = reporter.BestNs("BM_MemsetFloor"); floor_ns > 0) {
    std::printf("memset floor (%zu bytes): %.1f us\n", kFrameBytes, floor_ns / 1000);
  }
  ratio_line("Bar pattern 11 full screen", "BM_BarPattern11FullScreen", "BM_MemsetFloor", "memset",
             2);
  if (const double text_ns = reporter.BestNs("BM_OutTextXY"); text_ns >= 0) {
    std::printf("OutTextXY: %.1f ns/char\n", text_ns / kTextChars);
  }
  ratio_line("OutTextXY", "BM_OutTextXY", "BM_GlyphPixelsFloor", "its glyphs' pixels alone", 2.5);
  ratio_line("DrawFrameBox work panel", "BM_DrawFrameBoxWorkPanel", "BM_MemsetFloor", "memset", 3);
  return met;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
#ifndef NDEBUG
  std::fprintf(stderr, "velmora_bench: built without NDEBUG; use a Release build for figures\n");
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  velmora::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return velmora::PrintSummary(reporter) ? 0 : 1;
}
