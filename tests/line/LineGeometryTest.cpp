#include <gtest/gtest.h>

#include <limits>

#include "line/LineGeometry.h"

namespace morvane {

namespace {

TEST(LineLengthTest, FractionOfThePeriodLeftTimesTheExtent) {
  struct Case {
    long double elapsed, period;
    int32_t extent;
    int64_t length;
  };
  const Case cases[] = {
      {0, 3'600'000, 1920, 1920},
      {1'800'000, 3'600'000, 1920, 960},
      {3'599'062, 3'600'000, 1920, 1},      // 0.5003 of a pixel left
      {3'599'063, 3'600'000, 1920, 0},      // over 937 ms before the full period
      {1'800'000, 3'600'000, 1025, 512},    // 512.5: ties go to the even neighbour
      {-3'600'000, 3'600'000, 1920, 3840},  // start one period ahead
      {3.5L * 3'600'000, 3'600'000, 1920, -4800},
      // 976.50000000000000005551 in long double, the fraction left taken
      // first; extent - extent*e/P gives exactly 976.5 and so 976.
      {345'000, 3'600'000, 1080, 977},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineLength(c.elapsed, c.period, c.extent), c.length)
        << "elapsed " << static_cast<double>(c.elapsed) << " over extent " << c.extent;
  }
}

TEST(LinePlacementTest, OneEndStaysAtTheWorkAreasEdge) {
  const port::Rect workArea{60, 20, 1920, 1040};  // taskbars at the left and the top
  struct Case {
    bool horizontal, leftOrTopEndStays;
    port::Bounds bounds;
  };
  const Case cases[] = {
      {true, true, {60, 300, 500, 3}},
      {true, false, {1420, 300, 500, 3}},
      {false, true, {400, 20, 5, 500}},
      {false, false, {400, 540, 5, 500}},
  };
  for (const Case& c : cases) {
    const LineSettings line{c.horizontal, c.leftOrTopEndStays, 300, 3, 400, 5};
    EXPECT_EQ(LinePlacement(line, workArea, 500), c.bounds)
        << "horizontal " << int(c.horizontal) << ", left or top end stays "
        << int(c.leftOrTopEndStays);
  }
}

TEST(LinePlacementTest, LengthsOutsideTheWindowRangeAreBounded) {
  const port::Rect workArea{0, 0, 1920, 1040};
  const LineSettings rightAnchored{1, 0, 100, 1, 100, 1};
  EXPECT_EQ(LinePlacement(rightAnchored, workArea, 0), (port::Bounds{1920, 100, 0, 1}));
  EXPECT_EQ(LinePlacement(rightAnchored, workArea, -4800), (port::Bounds{1920, 100, 0, 1}));
  EXPECT_EQ(LinePlacement(rightAnchored, workArea, std::numeric_limits<int64_t>::max()),
            (port::Bounds{1920 - MaxLineLength, 100, MaxLineLength, 1}));
}

TEST(TickIntervalTest, AFifthOfAPixelOfShrinking) {
  struct Case {
    long double period;
    int32_t extent;
    int32_t interval;
  };
  const Case cases[] = {
      {3'600'000, 1920, 375},
      {3'600'000, 1080, 667},  // 666.67
      {24'000, 1920, 2},       // 2.5, ties to even
      {1'000, 1920, 1},        // 0.104 would be no interval at all
      {0, 1920, IdleTickInterval},
      {-90'000, 1920, IdleTickInterval},
      {3'600'000, 0, IdleTickInterval},
      {3'600'000, -5, IdleTickInterval},
      {2e12L, 1, std::numeric_limits<int32_t>::max()},  // 63 years over one pixel
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TickInterval(c.period, c.extent), c.interval)
        << "period " << static_cast<double>(c.period) << " over extent " << c.extent;
  }
}

}  // namespace

}  // namespace morvane
