#include "time/Rounding.h"

#include <cmath>

namespace {

// -2^63 and 2^63 are exact in Extended; every whole Extended in [-2^63, 2^63)
// fits int64.
constexpr Extended Int64Floor = -0x1p63L;
constexpr Extended Int64Ceiling = 0x1p63L;

int64_t ClampToInt64(Extended whole) {
  if (std::isnan(whole)) return 0;
  if (whole < Int64Floor) return std::numeric_limits<int64_t>::min();
  if (whole >= Int64Ceiling) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(whole);
}

}  // namespace

// The program never leaves the default rounding mode, to nearest with ties to
// even, which is the rule this conversion needs.
int64_t Round(Extended x) { return ClampToInt64(std::nearbyint(x)); }

Extended Int(Extended x) { return std::trunc(x); }

int64_t Trunc(Extended x) { return ClampToInt64(std::trunc(x)); }
