// The pause of the commands with a modal box: the timer stands still while
// the box is open, then gets its state back and one tick runs, also when the
// work ends in an error. After the line's close the timer stays off for good.
#pragma once

#include <functional>

#include "line/LineState.h"
#include "line/LineTick.h"
#include "line/TickTimer.h"

namespace morvane {

class ModalPause {
 public:
  ModalPause(TickTimer& timer, LineTick& tick, const LineState& state)
      : timer_(timer), tick_(tick), state_(state) {}
  ModalPause(const ModalPause&) = delete;
  ModalPause& operator=(const ModalPause&) = delete;

  void Paused(const std::function<void()>& work);

 private:
  TickTimer& timer_;
  LineTick& tick_;
  const LineState& state_;
};

}  // namespace morvane
