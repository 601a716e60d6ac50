// The settings of the running line and the rules that change them: the start,
// the period, the endless counter and the catching up by whole periods, and
// the plain values of the line's look. The commands, the start dialog and the
// tick change a setting only through these operations; a change of the start,
// the period or the orientation tells the line so that the tick's interval
// follows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "line/TimeLeft.h"
#include "settings/Settings.h"
#include "time/DateTimeTextCache.h"
#include "time/Rounding.h"

namespace morvane {

class PeriodModel {
 public:
  PeriodModel(Settings loaded, std::function<void()> timingChanged);
  PeriodModel(const PeriodModel&) = delete;
  PeriodModel& operator=(const PeriodModel&) = delete;

  [[nodiscard]] const Settings& Values() const { return settings_; }
  // The start in milliseconds; throws when its text cannot be read.
  [[nodiscard]] long double StartMSecs();
  [[nodiscard]] long double PeriodMSecs() const;
  // The period at a clock sample, as the tick, the tooltip and the status
  // read it; an unreadable start is repaired first.
  [[nodiscard]] TimeLeftReading ReadingAt(int64_t now);

  // The decision at launch: the stored period goes on, is caught up by whole
  // periods, or a new one starts now.
  void Launch(int64_t now);
  // A new start, stored in its full form.
  void SetStart(const std::string& text);
  // A new period in seconds; the counter starts again.
  void SetPeriod(int32_t seconds);
  void ResetCount();
  // Only a hand-edited file holds a start that cannot be read; a new period
  // from now is what a restart would give.
  void RepairUnreadableStart(int64_t now);
  // The period ran out in endless mode: the next one starts, counted.
  void StartNextPeriod(int64_t now);

  void SetEndless(bool on);
  void SetEndMessageOn(bool on);
  void SetEndMessage(const std::string& text);
  void SetContinue(bool on);
  void SetHorizontal(bool on);
  void SetLeftOrTopEndStays(bool on);
  void SetThickness(int32_t pixels);  // of the present orientation
  void SetColor(int32_t color);
  void SetTaskbarButton(bool on);
  void SetPlace(int32_t top, int32_t left);
  void SetDisplay(const std::string& name);
  // Turning the tray icon off turns click-through off with it.
  void SetTrayIcon(bool on, bool trayAvailable);
  // Refused while the line could not be reached again: without a tray icon
  // shown in a tray that exists.
  void SetClickThrough(bool on, bool trayAvailable);
  void SetEndNotice(bool on);

 private:
  // Click-through goes off where no tray icon would be left to turn it off
  // again.
  void KeepReachable(bool trayAvailable);
  // Moves the start by whole periods up to the latest one that has begun.
  void CatchUp(int64_t now);

  // The tests plant states that only a long run reaches (a counter at 7).
  friend struct PeriodModelTestAccess;

  Settings settings_;
  DateTimeTextCache startMSecs_;
  std::function<void()> timingChanged_;
};

}  // namespace morvane
