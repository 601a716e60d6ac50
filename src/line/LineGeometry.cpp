/*
 * Computes one tick's line length and window bounds, and the timer interval from the period and
 * extent.
 */
#include "line/LineGeometry.h"

#include <algorithm>
#include <limits>

#include "time/Int32.h"

namespace morvane {

int64_t LineLength(long double elapsed, long double period, int32_t extent) {
  // Quotient first, then 1 minus it, then times the extent: the rounding of
  // the line's last pixel depends on this order.
  return RoundHalfEven(static_cast<long double>(extent) * (1 - elapsed / period));
}

namespace {

int32_t KeptBetween(int32_t position, int32_t thickness, int32_t low, int32_t high) {
  // A thickness larger than the area drops last to low, pinning the line at the area's start.
  // Example: area 0 to 1080, height 10, top 2000 is kept at 1070.
  const int64_t last = std::max<int64_t>(low, static_cast<int64_t>(high) - std::max(thickness, 0));
  return static_cast<int32_t>(std::clamp<int64_t>(position, low, last));
}

}  // namespace

LineSettings KeptOnWorkArea(const LineSettings& line, const port::Rect& workArea) {
  LineSettings kept = line;
  if (line.horizontal) {
    kept.top = KeptBetween(line.top, line.height, workArea.top, workArea.bottom);
  } else {
    kept.left = KeptBetween(line.left, line.width, workArea.left, workArea.right);
  }
  return kept;
}

port::Bounds LinePlacement(const LineSettings& line, const port::Rect& workArea, int64_t length) {
  const auto l32 = static_cast<int32_t>(std::clamp<int64_t>(length, 0, MaxLineLength));
  if (line.horizontal) {
    // A line whose right end stays grows leftward from the right edge: right 1920 and length 500
    // give left 1420.
    const int32_t left = line.leftOrTopEndStays ? workArea.left : WrappingSub(workArea.right, l32);
    return {left, line.top, l32, line.height};
  }
  const int32_t top = line.leftOrTopEndStays ? workArea.top : WrappingSub(workArea.bottom, l32);
  return {line.left, top, line.width, l32};
}

int32_t TickInterval(long double period, int32_t extent) {
  // The negated test also sends a NaN period to the idle interval.
  if (!(period > 0) || extent <= 0) return IdleTickInterval;
  // Example: a 60000 ms period over 1920 pixels gives 60000 / 1920 / 5 = 6.25, so the tick runs
  // every 6 ms.
  const int64_t q = RoundHalfEven(period / extent / 5.0L);
  return static_cast<int32_t>(std::clamp<int64_t>(q, 1, std::numeric_limits<int32_t>::max()));
}

}  // namespace morvane
