// The commands of the line, over what they need of it: the settings
// model, the boxes and their pause, the window's view of the settings and the
// desktop. Reached from the line's menu and shortcuts and from other
// processes, through Run. A command calls nothing above it: what the line
// must do next it returns, and the line timer does it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "line/CommandTable.h"
#include "line/LineBoxes.h"
#include "line/LineState.h"
#include "line/ModalPause.h"
#include "line/PeriodModel.h"
#include "line/RemoteCommand.h"
#include "line/SettingsView.h"
#include "line/StartDialog.h"
#include "line/WorkArea.h"
#include "port/Desktop.h"
#include "settings/SettingsFile.h"
#include "time/LocalClock.h"

namespace morvane {

// What the line does once a command has run.
enum class FollowUp {
  Nothing,
  // A tick, so that the change shows at once.
  Tick,
  // The close, as if the desktop asked for it.
  Close,
};

// What a request from another process did: what follows, and what its
// caller prints.
struct RemoteOutcome {
  FollowUp followUp = FollowUp::Nothing;
  std::string printed;
};

struct CommandContext {
  port::Desktop& desktop;
  LocalClock& clock;
  const LineState& state;
  PeriodModel& model;
  LineBoxes& boxes;
  ModalPause& pause;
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

  [[nodiscard]] FollowUp EditStart();
  [[nodiscard]] FollowUp StartAtLaunchTime();
  [[nodiscard]] FollowUp AskPeriod();
  // With an answer given, no prompt opens.
  [[nodiscard]] FollowUp AskPeriodAndRestart(std::optional<int32_t> answer);
  [[nodiscard]] FollowUp Restart();
  [[nodiscard]] FollowUp HourlyPreset();
  [[nodiscard]] FollowUp ToggleEndless();
  [[nodiscard]] FollowUp ToggleEndMessage();
  [[nodiscard]] FollowUp ToggleContinue();
  [[nodiscard]] FollowUp EndTimer();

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

  [[nodiscard]] FollowUp ToggleOrientation();
  [[nodiscard]] FollowUp ToggleDirection();
  [[nodiscard]] FollowUp AskThickness();
  [[nodiscard]] FollowUp ChooseColor();
  [[nodiscard]] FollowUp ToggleTaskbarButton();

 private:
  CommandContext c_;
};

// The version message and the help file.
class InfoCommands {
 public:
  explicit InfoCommands(const CommandContext& context) : c_(context) {}

  [[nodiscard]] FollowUp ShowVersion();
  [[nodiscard]] FollowUp OpenHelp();

 private:
  CommandContext c_;
};

// The display whose work area carries the line.
class DisplayCommands {
 public:
  explicit DisplayCommands(const CommandContext& context) : c_(context) {}

  // Fills the submenu with the displays as they are now.
  void ListDisplays();
  [[nodiscard]] FollowUp ChooseListed(int choiceIndex);
  // To the next display, wrapping.
  [[nodiscard]] FollowUp Cycle();

 private:
  [[nodiscard]] FollowUp MoveTo(const port::Display& display);

  CommandContext c_;
  // The displays as the submenu last listed them.
  std::vector<port::Display> listed_;
};

// How the program is reached besides the line: the tray icon, the line
// letting clicks through, the notice at a period's end.
class TrayCommands {
 public:
  explicit TrayCommands(const CommandContext& context) : c_(context) {}

  [[nodiscard]] FollowUp ToggleTrayIcon();
  [[nodiscard]] FollowUp ToggleClickThrough();
  [[nodiscard]] FollowUp ToggleEndNotice();

 private:
  CommandContext c_;
};

class Commands {
 public:
  explicit Commands(const CommandContext& context)
      : model_(context.model),
        clock_(context.clock),
        settingsFile_(context.settingsFile),
        timer_(context),
        appearance_(context),
        info_(context),
        displays_(context),
        tray_(context) {}

  // periodAnswer: the answer to the period prompt of AskPeriodAndRestart,
  // which then opens none (a command from another process).
  [[nodiscard]] FollowUp Run(Command command, std::optional<int32_t> periodAnswer = std::nullopt);
  // A request from another process, run as its menu entry runs it.
  [[nodiscard]] RemoteOutcome RunRemote(const RemoteRequest& request);
  [[nodiscard]] DisplayCommands& Displays() { return displays_; }

 private:
  PeriodModel& model_;
  LocalClock& clock_;
  const SettingsFile& settingsFile_;
  TimerCommands timer_;
  AppearanceCommands appearance_;
  InfoCommands info_;
  DisplayCommands displays_;
  TrayCommands tray_;
};

}  // namespace morvane
