/*
 * Reads one clock sample against the start and period to tell whether the period is stopped, ahead
 * or running, rolling a run-out endless period forward first. DescribeTimeLeft builds the tooltip
 * from that reading and pairs it with the delay until the text changes. SecondsUp and
 * UntilNextSecond round the same remaining milliseconds, so the shown second and the refresh delay
 * always agree.
 */
#include "line/TimeLeft.h"

#include <cstdio>

#include "line/WholePeriods.h"
#include "text/Texts.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace morvane {

namespace {

constexpr int64_t MSecsPerSecond = 1000;

std::string Format(const char* pattern, auto... values) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// The minute on the clock, with as much of the date as today does not say.
std::string ClockText(int64_t moment, int64_t now) {
  const port::CalendarDate date = DateOfDayNumber(moment / MSecsPerDay);
  const port::CalendarDate today = DateOfDayNumber(now / MSecsPerDay);
  const port::TimeOfDay time = TimeOfDayOf(moment);
  std::string hhmm = Format("%02d:%02d", time.hour, time.minute);
  if (date == today) return hhmm;
  if (date.year == today.year) return Format("%02d/%02d ", date.month, date.day) + hhmm;
  return Format("%04d/%02d/%02d ", date.year, date.month, date.day) + hhmm;
}

}  // namespace

// Rounds up: 1500 gives 2, 1000 gives 1, 1 gives 1, and 0 or less gives 0.
int64_t SecondsUp(int64_t msecs) { return msecs <= 0 ? 0 : (msecs - 1) / MSecsPerSecond + 1; }

// Hours wrap at 24 because whole days go to texts::tooltip::Days: 90061 gives Days(1, "1:01:01"),
// 3723 gives "1:02:03", 83 gives "1:23".
std::string CountdownText(int64_t seconds) {
  const int64_t days = seconds / 86'400;
  const auto hours = static_cast<int>(seconds / 3600 % 24);
  const auto minutes = static_cast<int>(seconds / 60 % 60);
  const auto secs = static_cast<int>(seconds % 60);
  std::string hms = Format("%d:%02d:%02d", hours, minutes, secs);
  if (days > 0) return texts::tooltip::Days(days, hms);
  if (hours > 0) return hms;
  return Format("%d:%02d", minutes, secs);
}

PeriodNow ReadPeriodNow(const TimeLeftReading& reading) {
  const long double period = reading.period;
  // The negated test also sends a NaN period to Stopped.
  if (!(period > 0)) return {};
  long double start = reading.start;
  int32_t count = reading.endlessCount;
  const long double elapsed = static_cast<long double>(reading.now) - start;
  if (reading.endless && elapsed >= period) {
    const WholePeriodsAdvance next = AdvanceWholePeriods(start, period, reading.now);
    start = static_cast<long double>(next.start);
    count = WrappingAdd(count, next.periods);
  }
  // The phase is judged against the rounded start, and the end is rounded from the unrounded sum,
  // not from startMSecs plus the period.
  const int64_t startMSecs = RoundHalfEven(start);
  return {.phase = reading.now < startMSecs ? PeriodPhase::Ahead : PeriodPhase::Running,
          .start = startMSecs,
          .end = RoundHalfEven(start + period),
          .count = count};
}

int32_t UntilNextSecond(int64_t msecs) {
  // The remainder is taken of one millisecond less: 1500 gives 500, 1000 gives 1000, 1001 gives 1.
  return msecs <= 0 ? 1000 : static_cast<int32_t>((msecs - 1) % MSecsPerSecond + 1);
}

TimeLeft DescribeTimeLeft(const TimeLeftReading& reading) {
  const PeriodNow p = ReadPeriodNow(reading);
  if (p.phase == PeriodPhase::Stopped) {
    // With no period running, the text still names the period, in seconds rounded half to even.
    return {texts::tooltip::Stopped(RoundHalfEven(reading.period / MSecsPerSecond)), 1000};
  }
  const std::string completed =
      reading.endless ? texts::tooltip::Completed(p.count) : std::string();
  if (p.phase == PeriodPhase::Ahead) {
    const int64_t untilStart = p.start - reading.now;
    return {
        texts::tooltip::Ahead(CountdownText(SecondsUp(untilStart)), ClockText(p.start, reading.now),
                              ClockText(p.end, reading.now), completed),
        UntilNextSecond(untilStart)};
  }
  const int64_t left = p.end - reading.now;
  return {texts::tooltip::Left(CountdownText(SecondsUp(left)), ClockText(p.end, reading.now),
                               completed),
          UntilNextSecond(left)};
}

}  // namespace morvane
