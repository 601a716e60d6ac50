// The line's tooltip clock: while the tooltip shows, its text is refreshed
// as each second of the time left begins; the tick has a timer of its own,
// whose interval runs to minutes for long periods. Armed only while the
// tooltip is shown: nobody hovering costs nothing.
#pragma once

#include <functional>
#include <memory>

#include "line/TimeLeft.h"
#include "port/Desktop.h"

namespace morvane {

class ToolTipClock final : public port::TimerEvents {
 public:
  // refresh: runs the refresh as the line serves its events; it calls Show.
  ToolTipClock(port::Desktop& desktop, port::LineWindow& window, std::function<void()> refresh);
  ToolTipClock(const ToolTipClock&) = delete;
  ToolTipClock& operator=(const ToolTipClock&) = delete;

  [[nodiscard]] bool Shown() const { return shown_; }
  // The tooltip shows this text now; the refresh is armed for its next change.
  void Show(const TimeLeft& left);
  void Stop();

 private:
  void TimerFired() override;

  port::LineWindow& window_;
  std::function<void()> refresh_;
  std::unique_ptr<port::TimerDriver> timer_;
  bool shown_ = false;
};

}  // namespace morvane
