/*
 * Keeps one graphics state, reached through the platform record, and forwards drawing calls to its
 * framebuffer. Drawing changes only that framebuffer; the host shows nothing until
 * PresentIfChanged compares it with a copy of the last presented pixels. Calls refused here or by
 * the framebuffer's setters leave an error code, which stays until GraphResult reads it or
 * InitGraph sets another.
 */
#include "platform/graph.h"

#include <algorithm>
#include <vector>

#include "platform/host.h"
#include "platform/internal.h"

namespace velmora {
namespace {

// True when the box holds other pixels than the host shows.
bool DiffersFromPresented(const GraphKernel& kernel, const Framebuffer::DirtyBox& box) {
  // The caller must rule out an empty box and an empty presented copy first, since both buffers
  // are indexed here unchecked. Corners are inclusive, so x1 = 8 and x2 = 15 compare 8 pixels a
  // row.
  const std::span<const std::uint8_t> pixels = kernel.screen.Pixels();
  for (int y = box.y1; y <= box.y2; ++y) {
    const int start = y * kScreenWidth + box.x1;
    const int width = box.x2 - box.x1 + 1;
    if (!std::equal(pixels.begin() + start, pixels.begin() + start + width,
                    kernel.presented_pixels.begin() + start)) {
      return true;
    }
  }
  return false;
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
  // A second call while open skips the host and only resets the screen.
  if (!kernel.open && !ActiveHost().OpenDisplay()) {
    kernel.result = grNotDetected;
    return;
  }
  kernel.screen.Reset();
  kernel.open = true;
  // An empty copy makes the next PresentIfChanged present whatever the screen holds.
  kernel.presented_pixels.clear();
  kernel.result = grOk;
}

int GraphResult() {
  // Reading clears the code, so a caller that needs it twice must keep it.
  const int result = Kernel().result;
  Kernel().result = grOk;
  return result;
}

void CloseGraph() {
  if (!Kernel().open) return;
  // ReleaseGraph closes the display without touching the console; only this path clears it as
  // well.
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
  const Framebuffer::DirtyBox box = kernel.screen.TakeDirty();
  const std::uint8_t background = kernel.screen.State().background;
  // The background is compared separately because a change of it alone leaves the pixel values
  // equal. The emptiness test must come first, as it guards the comparison.
  if (!kernel.presented_pixels.empty() && background == kernel.presented_background &&
      (box.Empty() || !DiffersFromPresented(kernel, box))) {
    return false;
  }
  ActiveHost().Present(kernel.screen);
  const std::span<const std::uint8_t> pixels = kernel.screen.Pixels();
  kernel.presented_pixels.assign(pixels.begin(), pixels.end());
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
