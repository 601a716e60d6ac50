/*
 * Counts the whole periods passed between start and now, and moves the start forward by exactly
 * that many.
 */
#include "line/WholePeriods.h"

#include "time/Int32.h"
#include "time/Rounding.h"

namespace morvane {

WholePeriodsAdvance AdvanceWholePeriods(long double start, long double period, int64_t now) {
  const long double periods = WholePart((static_cast<long double>(now) - start) / period);
  return {RoundHalfEven(period * periods + start), Low32(TruncToInt64(periods))};
}

}  // namespace morvane
