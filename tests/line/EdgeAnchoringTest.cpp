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

}  // namespace

}  // namespace morvane
