#include "line/Commands.h"

void Commands::Run(Command command, std::optional<int32_t> periodAnswer) {
  switch (command) {
    case Command::EditStart: timer_.EditStart(); break;
    case Command::StartAtLaunchTime: timer_.StartAtLaunchTime(); break;
    case Command::AskPeriod: timer_.AskPeriod(); break;
    case Command::AskPeriodAndRestart: timer_.AskPeriodAndRestart(periodAnswer); break;
    case Command::Restart: timer_.Restart(); break;
    case Command::HourlyPreset: timer_.HourlyPreset(); break;
    case Command::ToggleEndless: timer_.ToggleEndless(); break;
    case Command::ToggleOrientation: appearance_.ToggleOrientation(); break;
    case Command::ToggleDirection: appearance_.ToggleDirection(); break;
    case Command::ToggleEndMessage: timer_.ToggleEndMessage(); break;
    case Command::ToggleTaskbarButton: appearance_.ToggleTaskbarButton(); break;
    case Command::ChooseColor: appearance_.ChooseColor(); break;
    case Command::AskThickness: appearance_.AskThickness(); break;
    case Command::ToggleContinue: timer_.ToggleContinue(); break;
    case Command::OpenHelp: info_.OpenHelp(); break;
    case Command::ShowVersion: info_.ShowVersion(); break;
    case Command::EndTimer: timer_.EndTimer(); break;
    case Command::Exit: line_.Close(); break;
    case Command::ChooseDisplay: displays_.Cycle(); break;
    case Command::ToggleTrayIcon: tray_.ToggleTrayIcon(); break;
    case Command::ToggleClickThrough: tray_.ToggleClickThrough(); break;
    case Command::ToggleEndNotice: tray_.ToggleEndNotice(); break;
  }
}

std::string Commands::RunRemote(const RemoteRequest& request) {
  switch (request.verb) {
    case RemoteVerb::Restart: Run(Command::Restart); break;
    case RemoteVerb::Period: Run(Command::AskPeriodAndRestart, request.period); break;
    case RemoteVerb::Hourly: Run(Command::HourlyPreset); break;
    case RemoteVerb::Endless:
      // "on" and "off" say the state wanted; the menu's entry switches.
      if (model_.Values().endless != request.endlessOn) Run(Command::ToggleEndless);
      break;
    case RemoteVerb::End: Run(Command::EndTimer); break;
    case RemoteVerb::Quit: Run(Command::Exit); break;
    case RemoteVerb::Status: {
      const TimeLeftReading reading = model_.ReadingAt(clock_.Sample());
      return request.json ? StatusJson(reading) : StatusText(reading);
    }
  }
  return {};
}
