#include "Form0/TTimer.h"

TTimer::TTimer(std::unique_ptr<port::TimerDriver> driver, int32_t interval)
    : FDriver(std::move(driver)), FInterval(interval) {
  Rearm();
}

void TTimer::SetInterval(int32_t interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  Rearm();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Rearm();
}

void TTimer::Rearm() {
  // An interval of 0 or below means a stopped timer, never a busy one.
  if (FEnabled && FInterval > 0) {
    FDriver->Arm(FInterval);
  } else {
    FDriver->Disarm();
  }
}
