#include "line/TimeLeft.h"

#include <cstdio>

#include "line/PeriodModel.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace {

constexpr int64_t MSecsPerSecond = 1000;

std::string Format(const char* pattern, auto... values) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// Whole seconds, counted up: a countdown shows a second until it is over.
int64_t SecondsUp(int64_t msecs) { return msecs <= 0 ? 0 : (msecs - 1) / MSecsPerSecond + 1; }

// Until the count of SecondsUp(msecs) drops by one.
int32_t UntilNextSecond(int64_t msecs) {
  return msecs <= 0 ? 1000 : static_cast<int32_t>((msecs - 1) % MSecsPerSecond + 1);
}

// The minute on the clock, with as much of the date as today does not say.
std::string ClockText(int64_t moment, int64_t now) {
  const port::CalendarDate date = DateOfDayNumber(moment / MSecsPerDay);
  const port::CalendarDate today = DateOfDayNumber(now / MSecsPerDay);
  const port::TimeOfDay time = TimeOfDayOf(moment);
  const std::string hhmm = Format("%02d:%02d", time.hour, time.minute);
  if (date == today) return hhmm;
  if (date.year == today.year) return Format("%02d/%02d ", date.month, date.day) + hhmm;
  return Format("%04d/%02d/%02d ", date.year, date.month, date.day) + hhmm;
}

}  // namespace

std::string CountdownText(int64_t seconds) {
  const int64_t days = seconds / 86'400;
  const auto hours = static_cast<int>(seconds / 3600 % 24);
  const auto minutes = static_cast<int>(seconds / 60 % 60);
  const auto secs = static_cast<int>(seconds % 60);
  const std::string hms = Format("%d:%02d:%02d", hours, minutes, secs);
  if (days > 0) return std::to_string(days) + "日 " + hms;
  if (hours > 0) return hms;
  return Format("%d:%02d", minutes, secs);
}

TimeLeft DescribeTimeLeft(const TimeLeftReading& reading) {
  const Extended period = reading.period;
  if (!(period > 0)) {
    return {"停止中（期間 " + std::to_string(Round(period / MSecsPerSecond)) + " 秒）", 1000};
  }
  Extended start = reading.start;
  int32_t count = reading.endlessCount;
  const Extended elapsed = static_cast<Extended>(reading.now) - start;
  if (reading.endless == 1 && elapsed >= period) {
    // As the tick will move on to the next period.
    const WholePeriodsAdvance next = AdvanceWholePeriods(start, period, reading.now);
    start = static_cast<Extended>(next.start);
    count = WrappingAdd(count, next.periods);
  }
  const int64_t startMs = Round(start);
  const int64_t endMs = Round(start + period);
  const std::string completed =
      reading.endless == 1 ? "完了 " + std::to_string(count) + " 回" : std::string();

  if (reading.now < startMs) {
    const int64_t untilStart = startMs - reading.now;
    return {"開始まで " + CountdownText(SecondsUp(untilStart)) + "（" +
                ClockText(startMs, reading.now) + " 開始、" + ClockText(endMs, reading.now) +
                " 終了）" + completed,
            UntilNextSecond(untilStart)};
  }
  const int64_t left = endMs - reading.now;
  return {"残り " + CountdownText(SecondsUp(left)) + "（" + ClockText(endMs, reading.now) +
              " 終了）" + completed,
          UntilNextSecond(left)};
}
