#include "line/PeriodTick.h"

#include "line/LineGeometry.h"
#include "time/Int32.h"

namespace morvane {

PeriodTick::Result PeriodTick::Run() {
  const TimeLeftReading timing = model_.ReadingAt(clock_.Sample());
  const Settings& s = model_.Values();
  // One reading of the work area serves the whole tick, so the length and
  // the place of the line cannot come from two different work areas.
  const WorkArea::Reading reading = workArea_.Read();
  const port::Rect& area = reading.rect;
  LineSettings line{s.horizontal, s.leftOrTopEndStays, s.top, s.height, s.left, s.width};
  // Standing in for a display that is away, the primary one shows the line
  // even where its place was off the primary; the stored place is kept for
  // the display's return.
  if (reading.fellBack) line = KeptOnWorkArea(line, area);
  const int32_t extent =
      line.horizontal ? WrappingSub(area.right, area.left) : WrappingSub(area.bottom, area.top);

  if (!(timing.period > 0) || extent <= 0) {
    // Without a period there is nothing to count down: the line stands at
    // full length. Without a work area there is nowhere to draw; the end of
    // the period is judged once one is back. Either way nothing moves, so
    // the tick slows down until it does.
    window_.SetBounds(LinePlacement(line, area, timing.period > 0 ? 0 : extent));
    tray_.Show(s, timing);
    SetInterval(timing.period, extent);
    idle_ = true;
    return {};
  }
  // The line moved to another display (the chosen one went away or came
  // back): the interval follows its extent.
  if (idle_ || reading.fellBack != fellBack_) {
    idle_ = false;
    fellBack_ = reading.fellBack;
    UpdateInterval();
  }

  const long double elapsed = static_cast<long double>(timing.now) - timing.start;
  const int64_t length = LineLength(elapsed, timing.period, extent);
  window_.SetBounds(LinePlacement(line, area, length));
  const long double end = timing.start + timing.period;
  const bool watched = watchedEnd_ == end;
  // The last fraction of a pixel shows an empty line, yet in endless mode
  // the period has not run out: there is no whole period to move on by.
  const bool ranOut = elapsed >= timing.period;
  if (length > 0 || (s.endless && !ranOut)) {
    watchedEnd_ = end;
    tray_.Show(s, timing);
    return {};
  }
  watchedEnd_.reset();
  // Here a period still running in its last fraction of a pixel ends in
  // sight of the tick.
  if (!s.endless) return {Outcome::Over, watched || !ranOut};
  model_.StartNextPeriod(timing.now);
  // The next period's pie, full again rather than one tick empty.
  const TimeLeftReading next = model_.ReadingAt(timing.now);
  tray_.Show(s, next);
  watchedEnd_ = next.start + next.period;
  return {Outcome::NextPeriod, watched};
}

void PeriodTick::SetInterval(long double period, int32_t extent) {
  timer_.SetIntervalMSecs(TickInterval(period, extent));
}

void PeriodTick::UpdateInterval() {
  const int32_t extent = model_.Values().horizontal ? workArea_.Width() : workArea_.Height();
  SetInterval(model_.PeriodMSecs(), extent);
}

}  // namespace morvane
