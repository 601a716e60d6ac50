// The status for the processes that follow it (`--status --follow`): each
// follower hears its line (the tooltip's text, or the JSON object) again
// each time the tooltip's text or the period changes (each second, a
// command, a new period), and at last the end. Its timer is armed
// only while someone follows: nobody following costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "line/TimeLeft.h"
#include "port/Desktop.h"
#include "port/RemoteChannel.h"

namespace morvane {

inline constexpr int32_t StreamLatenessMSecs = 500;

// What a follower's line shows, in numbers: the phase, the period, the
// counter and the seconds its text counts, or the period that stands still.
// A line goes out when this changes; the JSON's percentage, which follows
// the line's pixels between the seconds, goes along with the next change.
// Cheaper than the texts, which the tick would otherwise make each time.
struct StreamKey {
  PeriodPhase phase = PeriodPhase::Stopped;
  int64_t start = 0;
  int64_t end = 0;
  int32_t count = 0;
  bool endless = false;
  int64_t shown = 0;
  // Until shown next changes, by the clock alone.
  int32_t changesInMSecs = 1000;

  [[nodiscard]] static StreamKey Of(const TimeLeftReading& reading);
  [[nodiscard]] bool Shows(const StreamKey& other) const {
    return phase == other.phase && start == other.start && end == other.end &&
           count == other.count && endless == other.endless && shown == other.shown;
  }
};

class StatusStream final : public port::TimerEvents {
 public:
  // name: the timer's, for the JSON. refresh: runs the refresh as the line
  // serves its events; it calls Refresh.
  StatusStream(port::Desktop& desktop, std::string name, std::function<void()> refresh);
  StatusStream(const StatusStream&) = delete;
  StatusStream& operator=(const StatusStream&) = delete;

  [[nodiscard]] bool Followed() const { return !followers_.empty(); }
  // A follower's line for the reading, as "--status" prints it.
  [[nodiscard]] std::string Line(const TimeLeftReading& reading, bool json) const;
  // A new follower, already answered with Line(reading, json).
  void Add(std::unique_ptr<port::RemoteFollower> follower, bool json,
           const TimeLeftReading& reading);
  // Passes each follower its line for the reading when it has changed,
  // drops those that have gone, and, after a change, arms the timer for the
  // next one.
  void Refresh(const TimeLeftReading& reading);
  // The line has ended: every follower hears so, and goes.
  void End();

 private:
  struct Follower {
    std::unique_ptr<port::RemoteFollower> way;
    bool json = false;
    StreamKey heard;  // what the line it heard last showed
  };

  void TimerFired() override;
  void ArmFor(const StreamKey& key);

  std::string name_;
  std::function<void()> refresh_;
  std::unique_ptr<port::TimerDriver> timer_;
  std::vector<Follower> followers_;
};

}  // namespace morvane
