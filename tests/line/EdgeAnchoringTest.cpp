/*
 * Checks the conversions between a line window's bounds and an edge anchoring, where port::Rect
 * holds left, top, right and bottom, and port::Bounds holds x, y, width and height.
 * AnchorInWorkArea turns bounds into the edges the line is held to, its margins from those edges
 * and its size. InDesktopPixels divides such an anchoring by a display's scale. InDevicePixels
 * multiplies a display's rectangles outward from the screen's top-left corner.
 */
#include <gtest/gtest.h>

#include "line/EdgeAnchoring.h"

namespace morvane {

namespace {

TEST(EdgeAnchoringTest, HeldToTheEdgeItsFixedEndTouchesAtItsDistanceFromTheOther) {
  const port::Rect workArea{60, 20, 1980, 1080};  // bars at the left and the top
  struct Case {
    const char* name;
    port::Bounds line;
    EdgeAnchoring anchoring;
  };
  // Against the right and bottom edges at 1980 and 1080: x 780 + 1200 reaches 1980, so the right
  // edge is held with marginTop 520 - 20 = 500. The line at 1977 + 3 and 380 + 700 touches the
  // right and bottom edges, y -5 gives marginTop -25, and a negative width becomes 0.
  const Case cases[] = {
      {"top, shrinking to the left",
       {60, 20, 1200, 1},
       {.left = true, .top = true, .width = 1200, .height = 1}},
      {"top, full length",
       {60, 20, 1920, 2},
       {.left = true, .top = true, .width = 1920, .height = 2}},
      {"dragged down, shrinking to the right",
       {780, 520, 1200, 1},
       {.left = false, .top = true, .right = true, .marginTop = 500, .width = 1200, .height = 1}},
      {"at the bottom",
       {60, 1079, 1200, 1},
       {.left = true, .top = false, .bottom = true, .width = 1200, .height = 1}},
      {"vertical, shrinking upwards",
       {1000, 20, 3, 700},
       {.left = true, .top = true, .marginLeft = 940, .width = 3, .height = 700}},
      {"vertical at the right edge, shrinking downwards",
       {1977, 380, 3, 700},
       {.left = false, .top = false, .right = true, .bottom = true, .width = 3, .height = 700}},
      {"off the area, dragged above it",
       {60, -5, 1200, 1},
       {.left = true, .top = true, .marginTop = -25, .width = 1200, .height = 1}},
      {"longer than the area while the start lies ahead",
       {60, 20, 3840, 1},
       {.left = true, .top = true, .width = 3840, .height = 1}},
      {"empty", {60, 20, -4800, 1}, {.left = true, .top = true, .width = 0, .height = 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnchorInWorkArea(c.line, workArea), c.anchoring) << c.name;
  }
}

TEST(EdgeAnchoringTest, InDesktopPixelsKeepsEveryLineVisibleAndWithinItsPlace) {
  struct Case {
    const char* name;
    EdgeAnchoring device;
    int32_t scale;
    EdgeAnchoring desktop;
  };
  // Margins are rounded down: 8/3 to 2, 3/2 to 1 and -3/2 to -2. A non-zero size is rounded,
  // 1279/2 to 640 and 7/3 to 2, but is kept at 1 or more, and a zero size stays 0.
  const Case cases[] = {
      {"scale 1 leaves it",
       {.marginTop = 7, .width = 1279, .height = 1},
       1,
       {.marginTop = 7, .width = 1279, .height = 1}},
      {"two device pixels thick at scale 2",
       {.marginTop = 40, .width = 1279, .height = 2},
       2,
       {.marginTop = 20, .width = 640, .height = 1}},
      {"one device pixel still shows",
       {.marginLeft = 3, .width = 1, .height = 500},
       2,
       {.marginLeft = 1, .width = 1, .height = 250}},
      {"three at scale 3, margins rounded down",
       {.marginTop = 8, .width = 3, .height = 7},
       3,
       {.marginTop = 2, .width = 1, .height = 2}},
      {"dragged above the area",
       {.marginTop = -3, .width = 10, .height = 2},
       2,
       {.marginTop = -2, .width = 5, .height = 1}},
      {"an empty line stays empty", {.width = 0, .height = 2}, 2, {.width = 0, .height = 1}},
      {"a scale below 1 is taken as 1",
       {.marginTop = 5, .width = 9, .height = 1},
       0,
       {.marginTop = 5, .width = 9, .height = 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InDesktopPixels(c.device, c.scale), c.desktop) << c.name;
  }
}

TEST(EdgeAnchoringTest, InDevicePixelsGrowsADisplayFromItsCorner) {
  const port::Display right{"DP-2", false, {1280, 0, 2240, 540}, {1280, 30, 2240, 540}};
  // Offsets from the screen's corner are doubled: the right edge becomes 1280 + 960 * 2 = 3200 and
  // the work area's top becomes 30 * 2 = 60.
  const port::Display scaled = InDevicePixels(right, 2);
  EXPECT_EQ(scaled.screen, (port::Rect{1280, 0, 3200, 1080}));
  EXPECT_EQ(scaled.workArea, (port::Rect{1280, 60, 3200, 1080}));
  EXPECT_EQ(scaled.name, "DP-2");
  EXPECT_EQ(InDevicePixels(right, 1), right);
}

}  // namespace

}  // namespace morvane
