/*
 * Lists the pop-up menu top to bottom. Each item holds its command's enum value as an int, which
 * the table makes equal to its action index, and std::nullopt stands for a separator. The menu
 * groups by topic, so ChooseDisplay follows the direction toggle, and the three newest commands
 * sit between the thickness prompt and the continue toggle.
 */
#include "line/CommandTable.h"

#include <optional>

namespace morvane {

std::vector<port::MenuEntry> PopupMenuEntries() {
  const auto item = [](Command c) { return port::MenuEntry(static_cast<int>(c)); };
  const port::MenuEntry separator = std::nullopt;
  return {
      item(Command::EditStart),
      item(Command::StartAtLaunchTime),
      item(Command::AskPeriod),
      item(Command::AskPeriodAndRestart),
      item(Command::Restart),
      separator,
      item(Command::HourlyPreset),
      separator,
      item(Command::ToggleEndless),
      separator,
      item(Command::ToggleOrientation),
      item(Command::ToggleDirection),
      item(Command::ChooseDisplay),
      separator,
      item(Command::ToggleEndMessage),
      separator,
      item(Command::ToggleTaskbarButton),
      item(Command::ChooseColor),
      item(Command::AskThickness),
      separator,
      item(Command::ToggleTrayIcon),
      item(Command::ToggleClickThrough),
      item(Command::ToggleEndNotice),
      separator,
      item(Command::ToggleContinue),
      separator,
      item(Command::OpenHelp),
      item(Command::ShowVersion),
      separator,
      item(Command::EndTimer),
      item(Command::Exit),
  };
}

}  // namespace morvane
