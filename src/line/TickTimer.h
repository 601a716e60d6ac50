// The timer that runs the line's tick: an interval and whether it ticks, over
// a desktop timer. Setting either to the value it has does nothing; any real
// change starts a full new interval.
#pragma once

#include <cstdint>
#include <memory>

#include "port/Desktop.h"

namespace morvane {

class TickTimer {
 public:
  // Ticking, with the given interval, armed at once.
  TickTimer(std::unique_ptr<port::TimerDriver> driver, int32_t intervalMSecs);
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  void SetIntervalMSecs(int32_t intervalMSecs);
  [[nodiscard]] bool Ticking() const { return ticking_; }
  void SetTicking(bool ticking);

 private:
  void Rearm();

  std::unique_ptr<port::TimerDriver> driver_;
  int32_t intervalMSecs_;
  bool ticking_ = true;
};

}  // namespace morvane
