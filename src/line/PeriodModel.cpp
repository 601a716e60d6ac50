/*
 * Holds the loaded settings and changes them under the rules for start, period and endless count.
 * Every change of the start, period, orientation or display calls timingChanged_. StartMSecs
 * parses the start text through startMSecs_, so ReadingAt and Launch call RepairUnreadableStart
 * first, and a start that throws ParseError is replaced by the current whole second. CatchUp and
 * StartNextPeriod both step the start with AdvanceWholePeriods and store the result as text
 * through SetStart.
 */
#include "line/PeriodModel.h"

#include "line/WholePeriods.h"
#include "text/ParseError.h"
#include "text/Utf8.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace morvane {

namespace {
// A start at exactly midnight is written as the date alone; it is stored in
// its full form.
std::string FullStartText(const std::string& text) {
  // A text of exactly 10 characters gets " 00:00:00" appended; any other length passes unchanged,
  // so a text already in full form is never extended twice.
  return Utf8Length(text) == 10 ? text + " 00:00:00" : text;
}
}  // namespace

PeriodModel::PeriodModel(Settings loaded, std::function<void()> timingChanged)
    : settings_(std::move(loaded)), timingChanged_(std::move(timingChanged)) {}

long double PeriodModel::StartMSecs() {
  return static_cast<long double>(startMSecs_.MSecs(settings_.start));
}

long double PeriodModel::PeriodMSecs() const {
  // The seconds are widened to 64 bits before the multiplication, so a large int32 period cannot
  // overflow; 3600 gives 3600000.
  return static_cast<long double>(static_cast<int64_t>(settings_.period) * 1000);
}

TimeLeftReading PeriodModel::ReadingAt(int64_t now) {
  // Repaired first, so the StartMSecs call below cannot throw.
  RepairUnreadableStart(now);
  return {.now = now,
          .start = StartMSecs(),
          .period = PeriodMSecs(),
          .endless = settings_.endless,
          .endlessCount = settings_.endlessCount};
}

void PeriodModel::Launch(int64_t now) {
  const std::string launchText = MSecsToDateTimeText(now);
  // With continuing on, a period that is still running or lies ahead is kept. One that ended (now
  // at or past start plus period) is caught up in endless mode, or restarted at launch otherwise.
  if (settings_.continueAfterEnd) {
    RepairUnreadableStart(now);
    if (static_cast<long double>(now) >= StartMSecs() + PeriodMSecs()) {
      if (settings_.endless) {
        CatchUp(now);
      } else {
        SetStart(launchText);
      }
    }
  } else {
    SetStart(launchText);
  }
  // The end message and endless mode exclude each other; SetEndless turns the message off the
  // other way round.
  if (settings_.endMessageOn) settings_.endless = false;
  // A start kept from the file may still be a bare date.
  settings_.start = FullStartText(settings_.start);
  settings_.endlessCount = 0;
  // Called even when the start was kept, so the tick's interval is set for the loaded period.
  timingChanged_();
}

void PeriodModel::SetStart(const std::string& text) {
  settings_.start = FullStartText(text);
  timingChanged_();
}

void PeriodModel::SetPeriod(int32_t seconds) {
  settings_.period = seconds;
  settings_.endlessCount = 0;
  timingChanged_();
}

void PeriodModel::ResetCount() { settings_.endlessCount = 0; }

void PeriodModel::RepairUnreadableStart(int64_t now) {
  try {
    (void)StartMSecs();
  } catch (const ParseError&) {
    // Asking at every tick would bury the user in error boxes.
    SetStart(MSecsToDateTimeText(now - now % 1000));
  }
}

void PeriodModel::CatchUp(int64_t now) {
  const long double period = PeriodMSecs();
  // A period of zero or fewer milliseconds leaves the start as it stands.
  if (!(period > 0)) return;  // nothing to catch up by
  SetStart(MSecsToDateTimeText(AdvanceWholePeriods(StartMSecs(), period, now).start));
}

void PeriodModel::StartNextPeriod(int64_t now) {
  // There is no guard on the period here, unlike in CatchUp; PeriodTick::Run reaches this call
  // only past its check that the period is positive.
  const WholePeriodsAdvance next = AdvanceWholePeriods(StartMSecs(), PeriodMSecs(), now);
  SetStart(MSecsToDateTimeText(next.start));
  // The counter grows by every period skipped, wrapping on overflow: a count of 7 with 3 periods
  // passed gives 10.
  settings_.endlessCount = WrappingAdd(settings_.endlessCount, next.periods);
}

void PeriodModel::SetEndless(bool on) {
  settings_.endless = on;
  settings_.endlessCount = 0;
  if (on) settings_.endMessageOn = false;
}

void PeriodModel::SetEndMessageOn(bool on) { settings_.endMessageOn = on; }

void PeriodModel::SetEndMessage(const std::string& text) { settings_.endMessage = text; }

void PeriodModel::SetContinue(bool on) { settings_.continueAfterEnd = on; }

void PeriodModel::SetHorizontal(bool on) {
  settings_.horizontal = on;
  // The line now shrinks along the other side of the work area.
  timingChanged_();
}

void PeriodModel::SetLeftOrTopEndStays(bool on) { settings_.leftOrTopEndStays = on; }

void PeriodModel::SetThickness(int32_t pixels) {
  (settings_.horizontal ? settings_.height : settings_.width) = pixels;
}

void PeriodModel::SetColor(int32_t color) { settings_.color = color; }

void PeriodModel::SetTaskbarButton(bool on) { settings_.taskbarButton = on; }

void PeriodModel::SetPlace(int32_t top, int32_t left) {
  // No timingChanged_ call here: the interval depends only on the period and the extent, not on
  // the place.
  settings_.top = top;
  settings_.left = left;
}

void PeriodModel::SetDisplay(const std::string& name) {
  settings_.display = name;
  // Another display brings another work area and so another extent for the interval.
  timingChanged_();
}

void PeriodModel::SetTrayIcon(bool on, bool trayAvailable) {
  settings_.trayIcon = on;
  KeepReachable(trayAvailable);
}

void PeriodModel::SetClickThrough(bool on, bool trayAvailable) {
  settings_.clickThrough = on;
  KeepReachable(trayAvailable);
}

void PeriodModel::SetEndNotice(bool on) { settings_.endNotice = on; }

void PeriodModel::KeepReachable(bool trayAvailable) {
  // SetTrayIcon(false, true) clears click-through, and SetClickThrough(true, false) stores false.
  if (!(settings_.trayIcon && trayAvailable)) settings_.clickThrough = false;
}

}  // namespace morvane
