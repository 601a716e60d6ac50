#include "line/TickTimer.h"

namespace morvane {

TickTimer::TickTimer(std::unique_ptr<port::TimerDriver> driver, int32_t intervalMSecs)
    : driver_(std::move(driver)), intervalMSecs_(intervalMSecs) {
  Rearm();
}

void TickTimer::SetIntervalMSecs(int32_t intervalMSecs) {
  if (intervalMSecs == intervalMSecs_) return;
  intervalMSecs_ = intervalMSecs;
  Rearm();
}

void TickTimer::SetTicking(bool ticking) {
  if (ticking == ticking_) return;
  ticking_ = ticking;
  Rearm();
}

void TickTimer::Rearm() {
  // An interval of 0 or below means a stopped timer, never a busy one.
  if (ticking_ && intervalMSecs_ > 0) {
    driver_->Arm(intervalMSecs_);
  } else {
    driver_->Disarm();
  }
}

}  // namespace morvane
