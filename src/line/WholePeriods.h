// Moving on by whole periods, in a file of its own so that the period's
// settings and the time left both use it without including each other.
#pragma once

#include <cstdint>

namespace morvane {

// The start moved on by the whole periods that have passed by a moment.
struct WholePeriodsAdvance {
  int64_t start = 0;    // in milliseconds
  int32_t periods = 0;  // as the endless counter adds them, wrapping
};

// The one rule for moving on after a period has run out: the tick, the
// catch-up at launch and the tooltip all count whole periods this way.
[[nodiscard]] WholePeriodsAdvance AdvanceWholePeriods(long double start, long double period,
                                                      int64_t now);

}  // namespace morvane
