/*
 * Arms and disarms a repeating precise QTimer whose every timeout calls TimerFired.
 */
#include "QtTimerDriver.h"

#include <algorithm>

namespace morvane {

QtTimerDriver::QtTimerDriver(port::TimerEvents& events) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [&events] { events.TimerFired(); });
}

void QtTimerDriver::Arm(int32_t intervalMSecs) {
  // Intervals below one, such as 0 or -5, run at one millisecond. Arming again restarts the timer.
  timer_.start(std::max<int32_t>(intervalMSecs, 1));
}

void QtTimerDriver::Disarm() { timer_.stop(); }

}  // namespace morvane
