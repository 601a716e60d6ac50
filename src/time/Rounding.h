// The three ways a floating result on millisecond values becomes whole.
// Arithmetic runs in long double, whose 64-bit significand holds every
// signed 64-bit integer exactly.
#pragma once

#include <cstdint>
#include <limits>

namespace morvane {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "millisecond arithmetic needs a long double with a 64-bit significand");

// To the nearest integer, ties to the even neighbour; clamped to the int64 range.
[[nodiscard]] int64_t RoundHalfEven(long double x);
// Whole part: toward zero, staying floating.
[[nodiscard]] long double WholePart(long double x);
// Toward zero into int64; clamped to the int64 range.
[[nodiscard]] int64_t TruncToInt64(long double x);

}  // namespace morvane
