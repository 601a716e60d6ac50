#include "line/Timer.h"

Timer::Timer(std::unique_ptr<port::TimerDriver> driver, int32_t interval)
    : FDriver(std::move(driver)), FInterval(interval) {
  Rearm();
}

void Timer::SetInterval(int32_t interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  Rearm();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Rearm();
}

void Timer::Rearm() {
  // An interval of 0 or below means a stopped timer, never a busy one.
  if (FEnabled && FInterval > 0) {
    FDriver->Arm(FInterval);
  } else {
    FDriver->Disarm();
  }
}
