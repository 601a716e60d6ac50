// The line timer: the core behind the line window, which the desktop draws.
// It owns the line's parts, routes the desktop's events to the tick, the
// commands and the tooltip, and carries out what a command leaves to follow.
// Every event from the desktop enters through the error handler, and none is
// served once the line has closed. Calls run down from here: none of its
// parts calls back into it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "line/Commands.h"
#include "line/ErrorHandler.h"
#include "line/LineBoxes.h"
#include "line/LineState.h"
#include "line/LineTick.h"
#include "line/ModalPause.h"
#include "line/PeriodModel.h"
#include "line/PeriodTick.h"
#include "line/RemoteCommand.h"
#include "line/SettingsView.h"
#include "line/StartDialog.h"
#include "line/StatusStream.h"
#include "line/TickTimer.h"
#include "line/ToolTipClock.h"
#include "line/TrayView.h"
#include "line/WorkArea.h"
#include "port/Desktop.h"
#include "settings/SettingsFile.h"
#include "time/LocalClock.h"

namespace morvane {

class LineTimer final : public port::LineWindowEvents, public port::TimerEvents {
 public:
  // launchTime: the launch moment as a date-time text. timerName: the name
  // "--name" gave the timer, for its tray icon; empty for the program's own.
  LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
            std::string launchTime, std::string timerName);
  ~LineTimer() override;
  LineTimer(const LineTimer&) = delete;
  LineTimer& operator=(const LineTimer&) = delete;

  // Reads the clock and decides whether the stored period goes on, as the
  // launch needs.
  void Launch();
  // Takes the period in seconds from the command line.
  void SetPeriodFromCommandLine(int32_t seconds);
  void Show();
  // A command from another process, run as its menu entry runs it.
  [[nodiscard]] RemoteReply RunRemote(const RemoteRequest& request);
  // A status request that follows: answered with the status now, and the
  // follower hears each change after it, until the line ends.
  [[nodiscard]] RemoteReply AddFollower(const RemoteRequest& request,
                                        std::unique_ptr<port::RemoteFollower> follower);
  // The one close: stops the timers and saves the settings. Runs once,
  // however many ways the end is asked for.
  void CloseOnce();

  [[nodiscard]] PeriodModel& Model() { return model_; }
  [[nodiscard]] bool Closed() const { return state_.closed; }

 private:
  // port::LineWindowEvents and port::TimerEvents.
  void Activated() override;
  void MousePressed(port::MouseButton button) override;
  void ActionTriggered(int actionIndex) override;
  void ChoiceTriggered(int actionIndex, int choiceIndex) override;
  bool MenuOpening() override;
  void CloseRequested() override;
  void SessionEnding() override;
  void ToolTipShown() override;
  void ToolTipHidden() override;
  void TrayDocked() override;
  void TimerFired() override;

  // Runs an event unless the line has closed, showing any error; the menu
  // then shows the settings as the event left them.
  void Serve(const std::function<void()>& handler);
  // An event that comes while another is being served comes from the
  // message loop of a box that one opened (a prompt, a message, a dialog,
  // an error box, the drag): no second command may start there.
  [[nodiscard]] bool BoxOpen() const { return serving_ > 0; }
  // Does what a command left to follow.
  void Follow(FollowUp followUp);
  // Captions and check marks in line with the settings.
  void ShowSettings();
  void OnFirstActivation();
  void OnMouseDown(port::MouseButton button);
  // The tooltip's text for the present moment.
  void ShowTimeLeft();
  // The followers hear the status as the event left it.
  void RefreshStream();

  port::Desktop& desktop_;
  LocalClock clock_{desktop_};
  ErrorHandler& errors_;
  SettingsFile& settingsFile_;
  const std::string launchTime_;
  PeriodModel model_;
  WorkArea workArea_;
  TickTimer timer_;
  std::unique_ptr<port::LineWindow> window_;
  TrayView tray_;
  ToolTipClock toolTip_;
  StatusStream stream_;
  SettingsView view_;
  LineState state_;
  PeriodTick periodTick_;
  LineBoxes boxes_;
  LineTick tick_;
  ModalPause pause_;
  StartDialog startDialog_;
  Commands commands_;
  bool activated_ = false;
  // How deep the events being served are nested.
  int serving_ = 0;
};

}  // namespace morvane
