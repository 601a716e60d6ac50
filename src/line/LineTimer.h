// The line timer: a borderless, always-on-top window whose background is the
// line, shrinking as the period runs out. Owns the settings, the work area,
// the timer, the window, the commands and the start dialog. Every event from
// the desktop enters through the error handler, and none is served once the
// line has closed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ErrorHandler.h"
#include "desktop/Desktop.h"
#include "line/Action.h"
#include "line/CommandTable.h"
#include "line/StartDialog.h"
#include "line/Timer.h"
#include "line/WorkArea.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "time/DateTimeTextCache.h"
#include "time/LocalClock.h"
#include "time/Rounding.h"

class LineTimer : public port::LineWindowEvents, public port::TimerEvents {
 public:
  // launchTime: the launch moment as a date-time text.
  LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
            std::string launchTime);
  ~LineTimer() override;
  LineTimer(const LineTimer&) = delete;
  LineTimer& operator=(const LineTimer&) = delete;

  // Reads the settings and brings the start up to date, as the launch needs.
  void OnCreate();
  // Takes the period in seconds from the command line.
  void SetPeriodFromCommandLine(int32_t seconds);
  void Show();
  // Asks the desktop to close the window; the close runs through CloseOnce.
  void Close();
  // The one close: stops the timer and saves the settings. Runs once, however
  // many ways the end is asked for.
  void CloseOnce();
  [[nodiscard]] bool Closed() const { return closed_; }

  [[nodiscard]] Settings& CurrentSettings() { return settings_; }
  [[nodiscard]] Action& ActionFor(Command command) {
    return *actions_[static_cast<std::size_t>(command)];
  }
  [[nodiscard]] port::LineWindow& Window() { return *window_; }
  [[nodiscard]] Extended PeriodMSecs() const;
  // A new start: stored in its full form, and the tick interval follows.
  void SetStart(const std::string& text);

 private:
  // port::LineWindowEvents and port::TimerEvents.
  void Activated() override;
  void MousePressed(port::MouseButton button) override;
  void ActionTriggered(int actionIndex) override;
  void ChoiceTriggered(int actionIndex, int choiceIndex) override;
  void MenuOpening() override;
  void CloseQuery() override;
  void SessionEnding() override;
  void ToolTipShown() override;
  void ToolTipHidden() override;
  void TimerFired() override;

  // Refreshes the tooltip while it is shown; the tick has a timer of its own,
  // whose interval runs to minutes for long periods.
  class ToolTipRefresh final : public port::TimerEvents {
   public:
    explicit ToolTipRefresh(LineTimer& line) : line_(line) {}
    void TimerFired() override;

   private:
    LineTimer& line_;
  };

  // Runs an event unless the line has closed, showing any error; the menu
  // then shows the settings as the event left them.
  void Serve(const std::function<void()>& handler);
  void RunCommand(Command command);
  void OnFirstActivation();
  void OnMouseDown(port::MouseButton button);
  // The tooltip's text for the present moment, and the refresh armed for
  // the moment it next changes.
  void ShowTimeLeft();
  void StopToolTipRefresh();

  // The tick: the line's length and place from the clock, and the end of
  // the period.
  void Tick();
  // Moves the start by whole periods up to the latest one that has begun.
  void CatchUpStart();
  // Only a hand-edited file holds a start that cannot be read.
  void RepairUnreadableStart();
  [[nodiscard]] Extended StartMSecs() const;
  // The one writer of the tick interval.
  void SetTickInterval(Extended period, int32_t extent);
  // The interval for the period and the extent of the current orientation;
  // follows every change of the start, the period and the orientation.
  void UpdateTickInterval();
  void SetPeriod(int32_t seconds);
  // Brings every caption and check mark in line with the settings; they
  // follow from the settings alone.
  void ShowSettings();
  void ShowColor();
  void ShowTaskbarButton();

  // Timer commands.
  void EditStart();
  void StartAtLaunchTime();
  void AskPeriod();
  void AskPeriodAndRestart();
  void Restart();
  void HourlyPreset();
  void ToggleEndless();
  void ToggleEndMessage();
  void ToggleContinue();
  void EndTimer();
  // Appearance commands.
  void ToggleOrientation();
  void ToggleDirection();
  void AskThickness();
  void ChooseColor();
  void ToggleTaskbarButton();
  // Version and help.
  void ShowVersion();
  void OpenHelp();
  // The display that carries the line.
  void ShowDisplays();
  void ChooseListedDisplay(int choiceIndex);
  void CycleDisplay();
  void MoveToDisplay(const port::Display& display);

  // Asks for a period until the answer is usable; the prompt's title is the
  // command's caption without its "(&T)".
  void PromptForPeriod(const std::string& caption);

  // The pause of the commands with a modal box: the timer stands still while
  // work runs, then gets its state back and one tick runs, also when work
  // ends in an error.
  void Paused(const std::function<void()>& work);
  // Modal boxes; each ends the running operation quietly when the line
  // closed while it was open.
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultText);
  void ShowMessage(const std::string& text);
  void AbortIfClosed() const;
  int64_t SampleClock();

  port::Desktop& desktop_;
  LocalClock clock_{desktop_};
  ErrorHandler& errors_;
  SettingsFile& settingsFile_;
  Settings settings_;
  const std::string launchTime_;
  WorkArea workArea_;
  Timer timer_;
  std::unique_ptr<port::LineWindow> window_;
  std::array<std::unique_ptr<Action>, CommandCount> actions_;
  std::unique_ptr<StartDialog> startDialog_;
  ToolTipRefresh toolTipRefresh_{*this};
  // Armed only while the tooltip is shown: nobody hovering costs nothing.
  std::unique_ptr<port::TimerDriver> toolTipTimer_;
  bool toolTipShown_ = false;
  // The displays as the monitor submenu last listed them.
  std::vector<port::Display> listedDisplays_;
  mutable DateTimeTextCache startMSecs_;
  // What the captions and check marks show.
  std::optional<Settings> shownSettings_;
  // The latest clock sample, in milliseconds.
  int64_t now_ = 0;
  bool activated_ = false;
  bool closed_ = false;
  // The last tick found nothing to shrink and slowed the timer down.
  bool idle_ = false;
  // The last tick found the chosen display away and used the primary one.
  bool fellBack_ = false;
};
