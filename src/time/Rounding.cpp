#include "time/Rounding.h"

#include <cmath>

namespace morvane {

namespace {

// -2^63 and 2^63 are exact in long double; every whole long double in [-2^63, 2^63)
// fits int64.
constexpr long double Int64Floor = -0x1p63L;
constexpr long double Int64Ceiling = 0x1p63L;

int64_t ClampToInt64(long double whole) {
  if (std::isnan(whole)) return 0;
  if (whole < Int64Floor) return std::numeric_limits<int64_t>::min();
  if (whole >= Int64Ceiling) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(whole);
}

}  // namespace

// The program never leaves the default rounding mode, to nearest with ties to
// even, which is the rule this conversion needs.
int64_t RoundHalfEven(long double x) { return ClampToInt64(std::nearbyint(x)); }

long double WholePart(long double x) { return std::trunc(x); }

int64_t TruncToInt64(long double x) { return ClampToInt64(std::trunc(x)); }

}  // namespace morvane
