/*
 * Checks three rounding helpers from Rounding.h against one table of long double inputs, then
 * checks that WholePart keeps values that do not fit in int64. Each table row gives the expected
 * RoundHalfEven and TruncToInt64 results, and inside the int64 range WholePart must match the
 * truncated value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "time/Rounding.h"

namespace morvane {

namespace {

constexpr int64_t Min = std::numeric_limits<int64_t>::min();
constexpr int64_t Max = std::numeric_limits<int64_t>::max();
constexpr long double Inf = std::numeric_limits<long double>::infinity();
constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

TEST(RoundingTest, RoundTruncAndInt) {
  struct Case {
    long double x;
    int64_t round, trunc;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while truncation drops the
  // fraction toward zero, so -2.7 gives -2.
  const Case cases[] = {
      {.x = 0.5L, .round = 0, .trunc = 0},
      {.x = 1.5L, .round = 2, .trunc = 1},
      {.x = 2.5L, .round = 2, .trunc = 2},
      {.x = 3.5L, .round = 4, .trunc = 3},
      {.x = -0.5L, .round = 0, .trunc = 0},
      {.x = -1.5L, .round = -2, .trunc = -1},
      {.x = -2.5L, .round = -2, .trunc = -2},
      {.x = 2.7L, .round = 3, .trunc = 2},
      {.x = -2.7L, .round = -3, .trunc = -2},
      {.x = 2.4999999L, .round = 2, .trunc = 2},
      {.x = 0.0L, .round = 0, .trunc = 0},
      // Millisecond values are exact up to the int64 limits.
      {.x = 315'537'983'999'999.5L, .round = 315'537'984'000'000, .trunc = 315'537'983'999'999},
      {.x = static_cast<long double>(Max), .round = Max, .trunc = Max},
      {.x = static_cast<long double>(Min), .round = Min, .trunc = Min},
      {.x = static_cast<long double>(Max - 1), .round = Max - 1, .trunc = Max - 1},
      // Beyond the int64 range: clamped; NaN gives 0.
      {.x = 0x1p63L, .round = Max, .trunc = Max},
      {.x = 1e30L, .round = Max, .trunc = Max},
      {.x = -0x1p63L - 2, .round = Min, .trunc = Min},
      {.x = -1e30L, .round = Min, .trunc = Min},
      {.x = Inf, .round = Max, .trunc = Max},
      {.x = -Inf, .round = Min, .trunc = Min},
      {.x = NaN, .round = 0, .trunc = 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.x), c.round) << "RoundHalfEven(" << c.x << ")";
    EXPECT_EQ(TruncToInt64(c.x), c.trunc) << "TruncToInt64(" << c.x << ")";
    // WholePart is compared only strictly inside ±2^63, because outside that range the expected
    // trunc is clamped while WholePart stays floating, as the 1e30 check below shows.
    if (c.x > -0x1p63L && c.x < 0x1p63L) {
      EXPECT_EQ(WholePart(c.x), static_cast<long double>(c.trunc)) << "WholePart(" << c.x << ")";
    }
  }
}

TEST(RoundingTest, WholePartStaysFloating) {
  // -0.0 compares equal to 0.0, so this does not check the sign of the zero.
  EXPECT_EQ(WholePart(-0.5L), 0.0L);
  EXPECT_EQ(WholePart(1e30L), 1e30L);
  EXPECT_EQ(WholePart(Inf), Inf);
}

}  // namespace

}  // namespace morvane
