/*
 * Checks FitWindow against a table of work areas and window borders: the scale it picks for the
 * 640 x 480 frame, the rectangle left for the picture and whether the whole window fits.
 */
#include "hosts/shared/window_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(WindowFitTest, TheWholeWindowWithItsBordersFitsTheWorkArea) {
  // Places and sizes as a desktop reports them.
  struct Sized {
    int x, y, width, height;
  };
  struct Case {
    const char* label;
    Sized work_area;
    WindowBorders borders;
    int scale;
    Sized inside;
    // False only where frame and borders exceed the work area even at scale 1, which is then kept.
    bool fits = true;
  };
  // The bordered window is centred and the inside starts after its left and top borders. In the
  // first case x is (2560 - 1282) / 2 + 1 = 640 and y is (1440 - 985) / 2 + 20 = 247, rounded
  // down.
  const std::vector<Case> cases = {
      // 1440 rows hold 3 × 480 only without a title bar.
      {"2560 x 1440 with a title bar", {0, 0, 2560, 1440}, {1, 20, 1, 5}, 2, {640, 247, 1280, 960}},
      {"2560 x 1440 without borders", {0, 0, 2560, 1440}, {}, 3, {320, 0, 1920, 1440}},
      {"a panel moves the work area", {0, 32, 1920, 1048}, {2, 24, 2, 2}, 2, {320, 87, 1280, 960}},
      {"a second display", {1920, 0, 1920, 1080}, {0, 30, 0, 0}, 2, {2240, 75, 1280, 960}},
      {"too low keeps 1, title bar at the top",
       {0, 0, 800, 480},
       {1, 20, 1, 5},
       1,
       {80, 20, 640, 480},
       false},
      {"exactly the frame and borders", {0, 0, 642, 505}, {1, 20, 1, 5}, 1, {1, 20, 640, 480}},
      {"the frame's size with a title bar",
       {0, 0, 640, 480},
       {5, 30, 5, 5},
       1,
       {5, 30, 640, 480},
       false},
      {"the frame's size without borders", {0, 0, 640, 480}, {}, 1, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const WindowPlacement placement =
        FitWindow(Box::OfSize(c.work_area.x, c.work_area.y, c.work_area.width, c.work_area.height),
                  c.borders);
    EXPECT_EQ(placement.scale, c.scale);
    EXPECT_EQ(placement.inside,
              Box::OfSize(c.inside.x, c.inside.y, c.inside.width, c.inside.height));
    EXPECT_EQ(placement.fits, c.fits);
  }
}

}  // namespace
}  // namespace velmora
