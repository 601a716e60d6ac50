#include "line/LineGeometry.h"

#include <algorithm>
#include <limits>

#include "time/Int32.h"

int64_t LineLength(Extended elapsed, Extended period, int32_t extent) {
  // Quotient first, then 1 minus it, then times the extent: the rounding of
  // the line's last pixel depends on this order.
  return Round(static_cast<Extended>(extent) * (1 - elapsed / period));
}

port::Bounds LinePlacement(const LineSettings& line, const port::Rect& workArea, int64_t length) {
  const auto l32 = static_cast<int32_t>(std::clamp<int64_t>(length, 0, MaxLineLength));
  if (line.horizontal == 1) {
    const int32_t left = line.vector == 1 ? workArea.left : WrappingSub(workArea.right, l32);
    return {left, line.top, l32, line.height};
  }
  const int32_t top = line.vector == 1 ? workArea.top : WrappingSub(workArea.bottom, l32);
  return {line.left, top, line.width, l32};
}

int32_t TickInterval(Extended period, int32_t extent) {
  if (!(period > 0) || extent <= 0) return IdleTickInterval;
  const int64_t q = Round(period / extent / 5.0L);
  return static_cast<int32_t>(std::clamp<int64_t>(q, 1, std::numeric_limits<int32_t>::max()));
}
