#include "line/Timer.h"

Timer::Timer(std::unique_ptr<port::TimerDriver> driver, int32_t interval)
    : driver_(std::move(driver)), interval_(interval) {
  Rearm();
}

void Timer::SetInterval(int32_t interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Rearm();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Rearm();
}

void Timer::Rearm() {
  // An interval of 0 or below means a stopped timer, never a busy one.
  if (enabled_ && interval_ > 0) {
    driver_->Arm(interval_);
  } else {
    driver_->Disarm();
  }
}
