#include "platform/graph.h"

#include "platform/host.h"

namespace velmora {
namespace {

struct GraphKernel {
  Framebuffer screen;
  int result = grOk;
  bool open = false;
  std::uint64_t presented_generation = 0;
  bool presented_once = false;
};

GraphKernel& Kernel() {
  static GraphKernel kernel;
  return kernel;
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
  kernel.presented_once = false;
  kernel.result = grOk;
}

int GraphResult() {
  const int result = Kernel().result;
  Kernel().result = grOk;
  return result;
}

void CloseGraph() {
  GraphKernel& kernel = Kernel();
  if (!kernel.open) return;
  kernel.open = false;
  ActiveHost().CloseDisplay();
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

void PresentIfChanged() {
  GraphKernel& kernel = Kernel();
  if (!kernel.open) return;
  if (kernel.presented_once && kernel.presented_generation == kernel.screen.Generation()) return;
  ActiveHost().Present(kernel.screen);
  kernel.presented_generation = kernel.screen.Generation();
  kernel.presented_once = true;
}

void ResetGraph() {
  GraphKernel& kernel = Kernel();
  kernel.screen.Reset();
  kernel.result = grOk;
  kernel.open = false;
  kernel.presented_once = false;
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
