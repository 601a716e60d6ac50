// The commands of the line, over what they need of it: the settings
// model, the modal pause, the window's view of the settings and the desktop.
// Reached from the line's menu and shortcuts and from other processes,
// through Run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "line/CommandTable.h"
#include "line/LineControl.h"
#include "line/ModalPause.h"
#include "line/PeriodModel.h"
#include "line/RemoteCommand.h"
#include "line/SettingsView.h"
#include "line/StartDialog.h"
#include "line/WorkArea.h"
#include "port/Desktop.h"
#include "settings/SettingsFile.h"
#include "time/LocalClock.h"

struct CommandContext {
  port::Desktop& desktop;
  LocalClock& clock;
  LineControl& line;
  PeriodModel& model;
  ModalPause& modal;
  SettingsView& view;
  WorkArea& workArea;
  StartDialog& startDialog;
  const SettingsFile& settingsFile;
  const std::string& launchTime;
};

// When and how long the line runs, and how it ends.
class TimerCommands {
 public:
  explicit TimerCommands(const CommandContext& context) : c_(context) {}

  void EditStart();
  void StartAtLaunchTime();
  void AskPeriod();
  // With an answer given, no prompt opens.
  void AskPeriodAndRestart(std::optional<int32_t> answer);
  void Restart();
  void HourlyPreset();
  void ToggleEndless();
  void ToggleEndMessage();
  void ToggleContinue();
  void EndTimer();

 private:
  // Asks for a period until the answer is usable; the prompt's title is the
  // command's caption without its "(&T)".
  void PromptForPeriod(const std::string& caption);

  CommandContext c_;
};

// How the line looks.
class AppearanceCommands {
 public:
  explicit AppearanceCommands(const CommandContext& context) : c_(context) {}

  void ToggleOrientation();
  void ToggleDirection();
  void AskThickness();
  void ChooseColor();
  void ToggleTaskbarButton();

 private:
  CommandContext c_;
};

// The version message and the help file.
class InfoCommands {
 public:
  explicit InfoCommands(const CommandContext& context) : c_(context) {}

  void ShowVersion();
  void OpenHelp();

 private:
  CommandContext c_;
};

// The display whose work area carries the line.
class DisplayCommands {
 public:
  explicit DisplayCommands(const CommandContext& context) : c_(context) {}

  // Fills the submenu with the displays as they are now.
  void ListDisplays();
  void ChooseListed(int choiceIndex);
  // To the next display, wrapping.
  void Cycle();

 private:
  void MoveTo(const port::Display& display);

  CommandContext c_;
  // The displays as the submenu last listed them.
  std::vector<port::Display> listed_;
};

// How the program is reached besides the line: the tray icon, the line
// letting clicks through, the notice at a period's end.
class TrayCommands {
 public:
  explicit TrayCommands(const CommandContext& context) : c_(context) {}

  void ToggleTrayIcon();
  void ToggleClickThrough();
  void ToggleEndNotice();

 private:
  CommandContext c_;
};

class Commands {
 public:
  explicit Commands(const CommandContext& context)
      : line_(context.line),
        model_(context.model),
        clock_(context.clock),
        timer_(context),
        appearance_(context),
        info_(context),
        displays_(context),
        tray_(context) {}

  // periodAnswer: the answer to the period prompt of AskPeriodAndRestart,
  // which then opens none (a command from another process).
  void Run(Command command, std::optional<int32_t> periodAnswer = std::nullopt);
  // A request from another process, run as its menu entry runs it; returns
  // what the caller prints.
  [[nodiscard]] std::string RunRemote(const RemoteRequest& request);
  [[nodiscard]] DisplayCommands& Displays() { return displays_; }

 private:
  LineControl& line_;
  PeriodModel& model_;
  LocalClock& clock_;
  TimerCommands timer_;
  AppearanceCommands appearance_;
  InfoCommands info_;
  DisplayCommands displays_;
  TrayCommands tray_;
};
