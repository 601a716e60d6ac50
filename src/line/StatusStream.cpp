#include "line/StatusStream.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "line/RemoteCommand.h"

namespace morvane {

std::string StatusStream::Line(const TimeLeftReading& reading, bool json) const {
  return StatusLine(name_, reading, json);
}

StreamKey StreamKey::Of(const TimeLeftReading& reading) {
  const PeriodNow now = ReadPeriodNow(reading);
  StreamKey key{now.phase, now.start,       now.end,
                now.count, reading.endless, static_cast<int64_t>(reading.period)};
  if (now.phase != PeriodPhase::Stopped) {
    const int64_t counted = (now.phase == PeriodPhase::Running ? now.end : now.start) - reading.now;
    key.shown = SecondsUp(counted);
    key.changesInMSecs = UntilNextSecond(counted);
  }
  return key;
}

StatusStream::StatusStream(port::Desktop& desktop, std::string name, std::function<void()> refresh)
    : name_(std::move(name)), refresh_(std::move(refresh)), timer_(desktop.CreateTimer(*this)) {}

void StatusStream::Add(std::unique_ptr<port::RemoteFollower> follower, bool json,
                       const TimeLeftReading& reading) {
  const StreamKey key = StreamKey::Of(reading);
  followers_.push_back({std::move(follower), json, key});
  ArmFor(key);
}

void StatusStream::Refresh(const TimeLeftReading& reading) {
  const StreamKey key = StreamKey::Of(reading);
  bool changed = false;
  // Both kinds of line are made at most once, however many follow.
  std::array<std::string, 2> lines;
  std::erase_if(followers_, [&](Follower& follower) {
    if (key.Shows(follower.heard)) return false;
    changed = true;
    follower.heard = key;
    std::string& line = lines[follower.json ? 1 : 0];
    if (line.empty()) line = Line(reading, follower.json);
    return !follower.way->Pass(line);
  });
  if (followers_.empty()) {
    timer_->Disarm();
    return;
  }
  // Unchanged, the timer armed at the last change still waits for the next.
  if (changed) ArmFor(key);
}

void StatusStream::ArmFor(const StreamKey& key) {
  timer_->Arm(key.changesInMSecs + StreamLatenessMSecs);
}

void StatusStream::End() {
  timer_->Disarm();
  for (Follower& follower : std::exchange(followers_, {})) follower.way->End();
}

void StatusStream::TimerFired() {
  // A refresh queued before the last follower went still arrives.
  if (!Followed()) return;
  refresh_();
  // The timer runs on: a line that stands still is asked again a second on.
}

}  // namespace morvane
