// Local wall-clock time as millisecond values, made of the port's UTC reading
// and the zone's offset. The line samples the clock up to 500 times a second,
// and a zone lookup may ask the file system, so the offset is kept for the
// UTC minute it was looked up in. Daylight-saving and zone transitions fall
// on whole minutes, so they still show at the first sample after them; a
// zone the user picks anew shows within a minute. The UTC reading is taken
// afresh every time, so a clock the user sets shows at once.
#pragma once

#include <cstdint>
#include <limits>

#include "time/Calendar.h"
#include "time/Clock.h"

namespace morvane {

class LocalClock {
 public:
  explicit LocalClock(port::Clock& clock) : clock_(clock) {}

  // The current local date and time as a millisecond value, clamped into the
  // valid range (a clock that reads before 0001 or after 9999 is faulty).
  [[nodiscard]] int64_t Sample();
  [[nodiscard]] port::CalendarDate Today();
  // Milliseconds included.
  [[nodiscard]] port::TimeOfDay TimeNow();

 private:
  port::Clock& clock_;
  int64_t offsetMinute_ = std::numeric_limits<int64_t>::min();  // UTC minute looked up in
  int64_t offsetMSecs_ = 0;
};

}  // namespace morvane
