// The text of the line's tooltip: how long the period has left and when it
// ends, worked out from the same clock sample, start and period as the tick.
#pragma once

#include <cstdint>
#include <string>

#include "time/Rounding.h"

namespace morvane {

struct TimeLeftReading {
  int64_t now = 0;         // the clock sample, in milliseconds
  long double start = 0;   // of the current period, in milliseconds
  long double period = 0;  // in milliseconds
  bool endless = false;
  int32_t endlessCount = 0;
};

struct TimeLeft {
  std::string text;
  // Milliseconds until the text next changes: from 1 to 1000, so that a
  // refresh armed with it shows each second as it begins.
  int32_t changesInMSecs = 1000;
};

enum class PeriodPhase { Stopped, Ahead, Running };

// The period as the tick sees it at the reading's moment.
struct PeriodNow {
  PeriodPhase phase = PeriodPhase::Stopped;  // Stopped: no period above zero
  int64_t start = 0;                         // in milliseconds
  int64_t end = 0;
  int32_t count = 0;  // the endless counter
};
// A period that has run out in endless mode counts as the tick will count it:
// the next period, one more completed.
[[nodiscard]] PeriodNow ReadPeriodNow(const TimeLeftReading& reading);

// texts::tooltip::Left, Ahead or Stopped. The time left counts whole seconds up, as a
// countdown does: it shows 0:01 during the last second and 0:00 from the end
// on, never less. It reads m:ss under an hour, h:mm:ss from an hour and
// texts::tooltip::Days from a day. The end is the minute on the clock in which the
// period ends, "hh:mm" today, "mm/dd hh:mm" on another day of this year and
// "yyyy/mm/dd hh:mm" in another year.
// While the start lies ahead, the time until it, its minute and the end's.
// Endless mode adds the periods completed (texts::tooltip::Completed); a
// period that has run out already counts as the tick will count it, with
// the next period's time left (ReadPeriodNow). Without a period above zero
// nothing runs, and the text says the period.
[[nodiscard]] TimeLeft DescribeTimeLeft(const TimeLeftReading& reading);

// Whole seconds, counted up: a countdown shows a second until it is over.
[[nodiscard]] int64_t SecondsUp(int64_t msecs);
// Milliseconds until SecondsUp(msecs) drops by one, 1 to 1000; 1000 once
// nothing is left to count.
[[nodiscard]] int32_t UntilNextSecond(int64_t msecs);
// A duration in whole seconds: "41:23", "1:02:03", or with the days.
[[nodiscard]] std::string CountdownText(int64_t seconds);

}  // namespace morvane
