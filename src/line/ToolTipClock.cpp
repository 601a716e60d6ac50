#include "line/ToolTipClock.h"

namespace morvane {

ToolTipClock::ToolTipClock(port::Desktop& desktop, port::LineWindow& window,
                           std::function<void()> refresh)
    : window_(window), refresh_(std::move(refresh)), timer_(desktop.CreateTimer(*this)) {}

void ToolTipClock::Show(const TimeLeft& left) {
  shown_ = true;
  // Armed first: the window may find the tooltip gone and report it hidden
  // from inside SetToolTipText, which disarms the refresh again.
  timer_->Arm(left.changesInMSecs);
  window_.SetToolTipText(left.text);
}

void ToolTipClock::Stop() {
  if (!shown_) return;
  shown_ = false;
  timer_->Disarm();
}

void ToolTipClock::TimerFired() {
  // A refresh queued before the tooltip went still arrives.
  if (!shown_) return;
  refresh_();
}

}  // namespace morvane
