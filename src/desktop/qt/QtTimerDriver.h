// The line's timer on a QTimer. Precise, because the tick interval goes down
// to one millisecond and a coarse timer would let the line lag.
#pragma once

#include <QTimer>

#include "port/Desktop.h"

namespace morvane {

class QtTimerDriver final : public port::TimerDriver {
 public:
  explicit QtTimerDriver(port::TimerEvents& events);

  void Arm(int32_t intervalMSecs) override;
  void Disarm() override;

 private:
  QTimer timer_;
};

}  // namespace morvane
