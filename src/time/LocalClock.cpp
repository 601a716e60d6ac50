#include "time/LocalClock.h"

#include <algorithm>

#include "time/MSecs.h"

namespace morvane {

namespace {
constexpr int64_t MSecsPerMinute = 60'000;

// Floor division, so a minute before 1970 is its own minute too.
int64_t MinuteOf(int64_t utcMSecs) {
  return utcMSecs / MSecsPerMinute - (utcMSecs % MSecsPerMinute < 0 ? 1 : 0);
}
}  // namespace

int64_t LocalClock::Sample() {
  const int64_t utc = clock_.UtcMSecs();
  const int64_t minute = MinuteOf(utc);
  if (minute != offsetMinute_) {
    offsetMinute_ = minute;
    offsetMSecs_ = clock_.ZoneOffsetMSecs(utc);
  }
  // Each term is clamped first, so that no reading, however faulty, overflows.
  constexpr int64_t Far = int64_t{1} << 62;
  const int64_t local = std::clamp(utc, -Far, Far) +
                        std::clamp(offsetMSecs_, -MSecsPerDay, MSecsPerDay) + MSecsOf1970;
  return std::clamp(local, MinMSecs, MaxMSecs);
}

port::CalendarDate LocalClock::Today() { return DateOfDayNumber(Sample() / MSecsPerDay); }

port::TimeOfDay LocalClock::TimeNow() { return TimeOfDayOf(Sample()); }

}  // namespace morvane
