#include "line/PeriodModel.h"

#include "text/Exception.h"
#include "text/Utf8.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace {
// A start at exactly midnight is written as the date alone; it is stored in
// its full form.
std::string FullStartText(const std::string& text) {
  return Utf8Length(text) == 10 ? text + " 00:00:00" : text;
}
}  // namespace

WholePeriodsAdvance AdvanceWholePeriods(Extended start, Extended period, int64_t now) {
  const Extended periods = Int((static_cast<Extended>(now) - start) / period);
  return {Round(period * periods + start), Low32(Trunc(periods))};
}

PeriodModel::PeriodModel(Settings loaded, std::function<void()> timingChanged)
    : settings_(std::move(loaded)), timingChanged_(std::move(timingChanged)) {}

Extended PeriodModel::StartMSecs() {
  return static_cast<Extended>(startMSecs_.MSecs(settings_.start));
}

Extended PeriodModel::PeriodMSecs() const {
  return static_cast<Extended>(static_cast<int64_t>(settings_.period) * 1000);
}

void PeriodModel::Launch(int64_t now) {
  const std::string launchText = MSecsToDateTimeText(now);
  if (settings_.continueAfterEnd == 1) {
    RepairUnreadableStart(now);
    if (static_cast<Extended>(now) >= StartMSecs() + PeriodMSecs()) {
      if (settings_.endless == 1) {
        CatchUp(now);
      } else {
        SetStart(launchText);
      }
    }
  } else {
    SetStart(launchText);
  }
  if (settings_.endMessageOn == 1) settings_.endless = 0;
  settings_.start = FullStartText(settings_.start);
  settings_.endlessCount = 0;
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
  } catch (const ConvertError&) {
    // Asking at every tick would bury the user in error boxes.
    SetStart(MSecsToDateTimeText(now - now % 1000));
  }
}

void PeriodModel::CatchUp(int64_t now) {
  const Extended period = PeriodMSecs();
  if (!(period > 0)) return;  // nothing to catch up by
  SetStart(MSecsToDateTimeText(AdvanceWholePeriods(StartMSecs(), period, now).start));
}

void PeriodModel::StartNextPeriod(int64_t now) {
  const WholePeriodsAdvance next = AdvanceWholePeriods(StartMSecs(), PeriodMSecs(), now);
  SetStart(MSecsToDateTimeText(next.start));
  settings_.endlessCount = WrappingAdd(settings_.endlessCount, next.periods);
}

void PeriodModel::SetEndless(bool on) {
  settings_.endless = on ? 1 : 0;
  settings_.endlessCount = 0;
  if (on) settings_.endMessageOn = 0;
}

void PeriodModel::SetEndMessageOn(bool on) { settings_.endMessageOn = on ? 1 : 0; }

void PeriodModel::SetEndMessage(const std::string& text) { settings_.endMessage = text; }

void PeriodModel::SetContinue(bool on) { settings_.continueAfterEnd = on ? 1 : 0; }

void PeriodModel::SetHorizontal(bool on) {
  settings_.horizontal = on ? 1 : 0;
  // The line now shrinks along the other side of the work area.
  timingChanged_();
}

void PeriodModel::SetDirection(bool on) { settings_.direction = on ? 1 : 0; }

void PeriodModel::SetThickness(int32_t pixels) {
  (settings_.horizontal == 1 ? settings_.height : settings_.width) = pixels;
}

void PeriodModel::SetColor(int32_t color) { settings_.color = color; }

void PeriodModel::SetTaskbarButton(bool on) { settings_.taskbarButton = on ? 1 : 0; }

void PeriodModel::SetPlace(int32_t top, int32_t left) {
  settings_.top = top;
  settings_.left = left;
}

void PeriodModel::SetDisplay(const std::string& name) {
  settings_.monitor = name;
  timingChanged_();
}
