// The tick: one clock sample places the line on its work area, keeps the
// timer's interval in step with the period and the line's extent, and brings
// the tray icon up to date. In endless mode a period that runs out is
// followed by the next; what else follows a period's end (the notice, the end
// message, the close) is LineTick's to decide. Only the tick sees a period
// run: it tells a period that ran out while it watched from one that a
// command or the launch put in the past.
#pragma once

#include <cstdint>
#include <optional>

#include "line/PeriodModel.h"
#include "line/TickTimer.h"
#include "line/TrayView.h"
#include "line/WorkArea.h"
#include "port/Desktop.h"
#include "time/LocalClock.h"

namespace morvane {

class PeriodTick {
 public:
  PeriodTick(LocalClock& clock, PeriodModel& model, WorkArea& workArea, TickTimer& timer,
             port::LineWindow& window, TrayView& tray)
      : clock_(clock),
        model_(model),
        workArea_(workArea),
        timer_(timer),
        window_(window),
        tray_(tray) {}
  PeriodTick(const PeriodTick&) = delete;
  PeriodTick& operator=(const PeriodTick&) = delete;

  enum class Outcome {
    Running,
    // Endless mode: the next period has begun, counted.
    NextPeriod,
    // The line stands empty; the period is over for good.
    Over,
  };
  struct Result {
    Outcome outcome = Outcome::Running;
    // The period this tick ended is the one an earlier tick saw running, so
    // its end is news; a start or period that a command or the launch moved
    // into the past ends without any.
    bool ranOutWhileWatched = false;
  };
  Result Run();
  // The interval for the period and the extent of the current orientation;
  // follows every change of the start, the period, the orientation and the
  // display.
  void UpdateInterval();

 private:
  // The one writer of the timer's interval.
  void SetInterval(long double period, int32_t extent);

  LocalClock& clock_;
  PeriodModel& model_;
  WorkArea& workArea_;
  TickTimer& timer_;
  port::LineWindow& window_;
  TrayView& tray_;
  // The last tick found nothing to shrink and slowed the timer down.
  bool idle_ = false;
  // The last tick found the chosen display away and used the primary one.
  bool fellBack_ = false;
  // Where the period the last tick saw running ends, in milliseconds; a
  // period whose start or length changed since ends elsewhere.
  std::optional<long double> watchedEnd_;
};

}  // namespace morvane
