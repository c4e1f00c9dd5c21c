#include "hosts/shared/window_fit.h"

#include <algorithm>

#include "gfx/framebuffer.h"

namespace velmora {

WindowPlacement FitWindow(const Box& work_area, const WindowBorders& borders) {
  const int free_width = work_area.Width() - borders.left - borders.right;
  const int free_height = work_area.Height() - borders.top - borders.bottom;
  const int scale = std::max(1, std::min(free_width / kScreenWidth, free_height / kScreenHeight));
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  // A frame too large even at 1 starts at the work area's top left corner,
  // where its title bar can still be reached.
  const int left = std::max(0, (free_width - width) / 2);
  const int top = std::max(0, (free_height - height) / 2);
  return {scale,
          Box::OfSize(work_area.x1 + borders.left + left, work_area.y1 + borders.top + top, width,
                      height),
          free_width >= kScreenWidth && free_height >= kScreenHeight};
}

}  // namespace velmora
