#include "runtime/graph.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/embedding.h"
#include "runtime/host.h"

namespace velmora {
namespace {

// The box around the pixels in `box` that differ from what the host shows;
// empty when none does. A loop repaints more than it changes (the selected
// title's underline beside the clock), so the box is narrowed row by row.
Box ChangedWithin(const GraphKernel& kernel, const Box& box) {
  const std::span<const std::uint8_t> pixels = kernel.screen.Pixels();
  Box changed;
  const auto width = static_cast<std::size_t>(box.x2) - static_cast<std::size_t>(box.x1) + 1;
  for (int y = box.y1; y <= box.y2; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    const auto shown =
        kernel.presented_pixels.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
    // Most rows are the same: memcmp settles them many times faster than a
    // search for the first difference.
    if (std::memcmp(&row[box.x1], &shown[box.x1], width) == 0) continue;
    const auto first = std::mismatch(row + box.x1, row + box.x2 + 1, shown + box.x1).first;
    int last = box.x2;
    while (row[last] == shown[last]) --last;
    changed = Union(changed, {static_cast<int>(first - row), y, last, y});
  }
  return changed;
}

GraphKernel& Kernel() {
  return Platform().graph;
}

}  // namespace

Framebuffer& Screen() {
  return Kernel().screen;
}

void InitGraph(int driver, int mode, const Text&) {
  GraphKernel& kernel = Kernel();
  // The driver is built in, so the path is not needed.
  if (driver != kVgaDriver || mode != kVgaHighMode) {
    kernel.result = grInvalidMode;
    return;
  }
  if (!kernel.open && !ActiveHost().OpenDisplay()) {
    kernel.result = grNotDetected;
    return;
  }
  kernel.screen.Reset();
  kernel.open = true;
  kernel.presented_pixels.clear();
  kernel.result = grOk;
}

int GraphResult() {
  const int result = Kernel().result;
  Kernel().result = grOk;
  return result;
}

void CloseGraph() {
  if (!Kernel().open) return;
  ReleaseGraph();
  ActiveHost().ConsoleClear();
}

void ReleaseGraph() {
  GraphKernel& kernel = Kernel();
  if (!kernel.open) return;
  kernel.open = false;
  ActiveHost().CloseDisplay();
}

bool GraphicsOpen() {
  return Kernel().open;
}

bool PresentIfChanged() {
  GraphKernel& kernel = Kernel();
  if (!kernel.open) return false;
  const Box box = kernel.screen.TakeDirty();
  const std::uint8_t background = kernel.screen.State().background;
  Box changed = kWholeScreen;
  if (!kernel.presented_pixels.empty() && background == kernel.presented_background) {
    if (box.Empty()) return false;
    changed = ChangedWithin(kernel, box);
    if (changed.Empty()) return false;
  }
  ActiveHost().Present(kernel.screen, changed);
  const std::span<const std::uint8_t> pixels = kernel.screen.Pixels();
  if (kernel.presented_pixels.empty()) {
    kernel.presented_pixels.assign(pixels.begin(), pixels.end());
  } else {
    CopyBox(pixels, changed, kernel.presented_pixels);
  }
  kernel.presented_background = background;
  return true;
}

void SetBkColor(int color) {
  Screen().SetBkColor(color);
}
void SetColor(int color) {
  Screen().SetColor(color);
}

void SetFillStyle(int pattern, int color) {
  if (!Screen().SetFillStyle(pattern, color)) Kernel().result = grError;
}

void Bar(int x1, int y1, int x2, int y2) {
  Screen().Bar(x1, y1, x2, y2);
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  // Only the flat, open-topped form exists on this surface.
  if (depth != 0 || top) {
    Kernel().result = grError;
    return;
  }
  Screen().Bar3D(x1, y1, x2, y2);
}

void SetTextJustify(int horizontal, int vertical) {
  if (!Screen().SetTextJustify(horizontal, vertical)) Kernel().result = grError;
}

void OutTextXY(int x, int y, const Text& text) {
  Screen().OutTextXY(x, y, text);
}

std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  return Framebuffer::ImageSize(x1, y1, x2, y2);
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) {
  Screen().GetImage(x1, y1, x2, y2, block);
}

void PutImage(int x, int y, std::span<const std::uint8_t> block, int mode) {
  // Copy is the one mode the program puts blocks back with.
  if (mode != 0) {
    Kernel().result = grError;
    return;
  }
  Screen().PutImage(x, y, block);
}

}  // namespace velmora
