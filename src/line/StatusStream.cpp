#include "line/StatusStream.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "line/RemoteCommand.h"

namespace morvane {

namespace {

// What a follower's line shows that it has to hear again once it changes:
// the tooltip's text, and the period behind it. The JSON's percentage
// changes with the line's pixels, between the seconds; it goes along with
// the next change of the text.
std::string StreamKey(const TimeLeftReading& reading) {
  const PeriodNow now = ReadPeriodNow(reading);
  return StatusText(reading) + "\n" + std::to_string(now.start) + "\n" + std::to_string(now.end);
}

}  // namespace

std::string StreamLine(const TimeLeftReading& reading, bool json) {
  return json ? StatusJson(reading) : StatusText(reading);
}

StatusStream::StatusStream(port::Desktop& desktop, std::function<void()> refresh)
    : refresh_(std::move(refresh)), timer_(desktop.CreateTimer(*this)) {}

void StatusStream::Add(std::unique_ptr<port::RemoteFollower> follower, bool json,
                       const TimeLeftReading& reading) {
  followers_.push_back({std::move(follower), json, StreamKey(reading)});
  timer_->Arm(DescribeTimeLeft(reading).changesInMSecs);
}

void StatusStream::Refresh(const TimeLeftReading& reading) {
  const std::string key = StreamKey(reading);
  // Both kinds of line are made at most once, however many follow.
  std::array<std::string, 2> lines;
  std::erase_if(followers_, [&](Follower& follower) {
    if (key == follower.heard) return false;
    follower.heard = key;
    std::string& line = lines[follower.json ? 1 : 0];
    if (line.empty()) line = StreamLine(reading, follower.json);
    return !follower.way->Pass(line);
  });
  if (followers_.empty()) {
    timer_->Disarm();
    return;
  }
  // The text changes as each second of the time left begins.
  timer_->Arm(DescribeTimeLeft(reading).changesInMSecs);
}

void StatusStream::End() {
  timer_->Disarm();
  for (Follower& follower : std::exchange(followers_, {})) follower.way->End();
}

void StatusStream::TimerFired() {
  // A refresh queued before the last follower went still arrives.
  if (!Followed()) return;
  refresh_();
}

}  // namespace morvane
