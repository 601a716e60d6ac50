// The status for the processes that follow it (`--status --follow`): each
// follower hears its line (the tooltip's text, or the JSON object) again
// each time the tooltip's text or the period changes (each second, a
// command, a new period), and at last the end. Its timer is armed
// only while someone follows: nobody following costs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "line/TimeLeft.h"
#include "port/Desktop.h"
#include "port/RemoteChannel.h"

namespace morvane {

// A follower's line for the reading: StatusJson or StatusText.
[[nodiscard]] std::string StreamLine(const TimeLeftReading& reading, bool json);

class StatusStream final : public port::TimerEvents {
 public:
  // refresh: runs the refresh as the line serves its events; it calls
  // Refresh.
  StatusStream(port::Desktop& desktop, std::function<void()> refresh);
  StatusStream(const StatusStream&) = delete;
  StatusStream& operator=(const StatusStream&) = delete;

  [[nodiscard]] bool Followed() const { return !followers_.empty(); }
  // A new follower, already answered with StreamLine(reading, json).
  void Add(std::unique_ptr<port::RemoteFollower> follower, bool json,
           const TimeLeftReading& reading);
  // Passes each follower its line for the reading when it has changed,
  // drops those that have gone, and arms the timer for the next change.
  void Refresh(const TimeLeftReading& reading);
  // The line has ended: every follower hears so, and goes.
  void End();

 private:
  struct Follower {
    std::unique_ptr<port::RemoteFollower> way;
    bool json = false;
    std::string heard;  // what the line it heard last showed
  };

  void TimerFired() override;

  std::function<void()> refresh_;
  std::unique_ptr<port::TimerDriver> timer_;
  std::vector<Follower> followers_;
};

}  // namespace morvane
