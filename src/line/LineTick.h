// The line's tick: the period tick, then what follows the end of a period
// (the notice, only for a period that ran out while the line watched; the end
// message; the close). Run by the timer, after a command whose change must
// show at once, and by the pause when its box has closed.
#pragma once

#include <string>

#include "line/LineBoxes.h"
#include "line/LineState.h"
#include "line/PeriodModel.h"
#include "line/PeriodTick.h"
#include "line/TickTimer.h"
#include "port/Desktop.h"

namespace morvane {

class LineTick {
 public:
  // title: the program's title, which captions the notice.
  LineTick(port::Desktop& desktop, PeriodModel& model, PeriodTick& tick, TickTimer& timer,
           LineBoxes& boxes, port::LineWindow& window, const LineState& state,
           const std::string& title);
  LineTick(const LineTick&) = delete;
  LineTick& operator=(const LineTick&) = delete;

  void Run();

 private:
  port::Desktop& desktop_;
  PeriodModel& model_;
  PeriodTick& tick_;
  TickTimer& timer_;
  LineBoxes& boxes_;
  port::LineWindow& window_;
  const LineState& state_;
  const std::string& title_;
};

}  // namespace morvane
