// The line window's timer component: an interval and an enabled state over a
// desktop timer. Setting either to the value it has does nothing; any real
// change starts a full new interval.
#pragma once

#include <cstdint>
#include <memory>

#include "port/Desktop.h"

class Timer {
 public:
  // Enabled, with the given interval, armed at once.
  Timer(std::unique_ptr<port::TimerDriver> driver, int32_t interval);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  [[nodiscard]] int32_t Interval() const { return interval_; }
  void SetInterval(int32_t interval);
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 private:
  void Rearm();

  std::unique_ptr<port::TimerDriver> driver_;
  int32_t interval_;
  bool enabled_ = true;
};
