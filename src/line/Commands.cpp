/*
 * Run maps each Command to the group object that carries it out and returns that object's FollowUp
 * unchanged. RunRemote turns a request from another process into the same Run calls, so it acts as
 * the menu entry would. Status is the exception: it only reads the model at the clock's current
 * time and fills the printed text.
 */
#include "line/Commands.h"

namespace morvane {

FollowUp Commands::Run(Command command, std::optional<int32_t> periodAnswer) {
  switch (command) {
    case Command::EditStart: return timer_.EditStart();
    case Command::StartAtLaunchTime: return timer_.StartAtLaunchTime();
    case Command::AskPeriod: return timer_.AskPeriod();
    case Command::AskPeriodAndRestart: return timer_.AskPeriodAndRestart(periodAnswer);
    case Command::Restart: return timer_.Restart();
    case Command::HourlyPreset: return timer_.HourlyPreset();
    case Command::ToggleEndless: return timer_.ToggleEndless();
    case Command::ToggleOrientation: return appearance_.ToggleOrientation();
    case Command::ToggleDirection: return appearance_.ToggleDirection();
    case Command::ToggleEndMessage: return timer_.ToggleEndMessage();
    case Command::ToggleTaskbarButton: return appearance_.ToggleTaskbarButton();
    case Command::ChooseColor: return appearance_.ChooseColor();
    case Command::AskThickness: return appearance_.AskThickness();
    case Command::ToggleContinue: return timer_.ToggleContinue();
    case Command::OpenHelp: return info_.OpenHelp();
    case Command::ShowVersion: return info_.ShowVersion();
    case Command::EndTimer: return timer_.EndTimer();
    // Exit changes nothing itself; the caller closes the line on seeing Close.
    case Command::Exit: return FollowUp::Close;
    case Command::ChooseDisplay: return displays_.Cycle();
    case Command::ToggleTrayIcon: return tray_.ToggleTrayIcon();
    case Command::ToggleClickThrough: return tray_.ToggleClickThrough();
    case Command::ToggleEndNotice: return tray_.ToggleEndNotice();
  }
  // Reached only by a value outside the enumerators, which then does nothing.
  return FollowUp::Nothing;
}

RemoteOutcome Commands::RunRemote(const RemoteRequest& request) {
  RemoteOutcome outcome;
  switch (request.verb) {
    case RemoteVerb::Restart: outcome.followUp = Run(Command::Restart); break;
    case RemoteVerb::Period:
      // The period travels with the request, so AskPeriodAndRestart opens no prompt.
      outcome.followUp = Run(Command::AskPeriodAndRestart, request.period);
      break;
    case RemoteVerb::Hourly: outcome.followUp = Run(Command::HourlyPreset); break;
    case RemoteVerb::Endless:
      // "on" and "off" say the state wanted; the menu's entry switches.
      if (model_.Values().endless != request.endlessOn) {
        outcome.followUp = Run(Command::ToggleEndless);
      }
      break;
    case RemoteVerb::End: outcome.followUp = Run(Command::EndTimer); break;
    case RemoteVerb::Quit: outcome.followUp = Run(Command::Exit); break;
    case RemoteVerb::Status: {
      const TimeLeftReading reading = model_.ReadingAt(clock_.Sample());
      // request.json is passed through to choose the form of the status line.
      outcome.printed = StatusLine(settingsFile_.Section(), reading, request.json);
      break;
    }
  }
  return outcome;
}

}  // namespace morvane
