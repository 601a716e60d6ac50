// The system clock as the desktop port gives it: UTC, and the zone's offset.
// Local time is made of the two in the core (LocalClock), so that every
// desktop reads the zone as seldom as the core decides.
#pragma once

#include <cstdint>

namespace morvane::port {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970/01/01 00:00 UTC, as the system clock shows now;
  // the user may set that clock at any time.
  [[nodiscard]] virtual int64_t UtcMSecs() = 0;
  // How far local time is ahead of UTC at that moment, in milliseconds, by
  // the zone and daylight-saving rules in force now. May ask the system's
  // zone files.
  [[nodiscard]] virtual int64_t ZoneOffsetMSecs(int64_t utcMSecs) = 0;
};

}  // namespace morvane::port
