// The line window: a borderless, always-on-top window whose background is the
// line. Holds the tick, the window's event handlers and one handler per
// command. Every event from the desktop enters through the application's
// error handler, and none is served once the close query has run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "line/CommandTable.h"
#include "line/Action.h"
#include "line/Timer.h"
#include "settings/Flag.h"
#include "time/Rounding.h"
#include "platform/Desktop.h"

class LineTimer : public port::LineWindowEvents, public port::TimerEvents {
 public:
  explicit LineTimer(port::Desktop& desktop);
  ~LineTimer() override;
  LineTimer(const LineTimer&) = delete;
  LineTimer& operator=(const LineTimer&) = delete;

  // Runs the creation handler; the application calls it once the global
  // Form0 refers to this window.
  void DoCreate() { FormCreate(); }

  [[nodiscard]] Action& ActionFor(Command command) {
    return *FActions[static_cast<std::size_t>(command)];
  }
  [[nodiscard]] port::LineWindow& Window() { return *FWindow; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  [[nodiscard]] int32_t Color() const { return FColor; }
  void SetColor(int32_t color);
  void Show();
  // Closes the window; the close query releases the settings and saves them.
  void Close();
  // True once the close query has run: the settings are gone.
  [[nodiscard]] bool Closed() const { return FClosed; }

  // Event handlers.
  void FormCreate();
  void FormActivate();
  void FormMouseDown(port::MouseButton button);
  void FormCloseQuery();
  void Timer1Timer() { TimerAction(); }

  // The tick and its helpers.
  void TimerAction();
  void StartReSetting();
  void ShowTaskbarIcon(Flag flag);

  // Timer commands.
  void ReTimerAction(const std::string& caption);
  [[nodiscard]] bool IntegerMaxCheck(const std::string& text) const;
  void StartExecute();
  void ExecTimeToStartExecute();
  void ReTimerExecute();
  void TimeAndStartExecute();
  void ReStartExecute();
  void DefaultExecute();
  void EndlessTrueExecute();
  void DialogMessageTrueExecute();
  void ContinueTrueExecute();
  void TimerEndExecute();
  void ExitExecute();
  // Appearance commands.
  void HorizontalTrueExecute();
  void VectorTrueExecute();
  void ThicknessExecute();
  void ColorSettingExecute();
  void IconVisibleExecute();
  // Version and help.
  void VersionExecute();
  void HelpExecute();

  Timer Timer1;

 private:
  // port::LineWindowEvents and port::TimerEvents.
  void Activated() override;
  void MousePressed(port::MouseButton button) override;
  void ActionTriggered(int actionIndex) override;
  void CloseQuery() override;
  void SessionEnding() override;
  void TimerFired() override;

  // Runs an event unless the window has closed, showing any error.
  void Serve(const std::function<void()>& handler);
  // The pause of the commands with a modal box: the timer stands still while
  // work runs, then gets its state back and one tick runs, also when work
  // ends in an error.
  void Paused(const std::function<void()>& work);
  // Modal boxes; each ends the running operation quietly when the window
  // was closed while it was open.
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultText);
  void ShowMessage(const std::string& text);
  void AbortIfClosed() const;

  // The clock sample, and the start as a millisecond value; an unreadable
  // start is replaced by the current time.
  int64_t SampleClock();
  Extended ReadableStartMSecs();
  void RunCommand(Command command);

  port::Desktop& FDesktop;
  std::unique_ptr<port::LineWindow> FWindow;
  std::array<std::unique_ptr<Action>, CommandCount> FActions;
  int32_t FColor = 0;
  bool FActivated = false;
  bool FClosed = false;
  // The last tick found nothing to shrink and slowed the timer down.
  bool FIdle = false;
};

// The line window.
extern LineTimer* Form0;
// The latest clock sample, in milliseconds.
extern int64_t NowMSecs;
// The launch moment as the clock showed it.
extern port::LocalDateTime LaunchDateTime;
