// The commands of the line window, in the order of the action list, and the
// pop-up menu built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "port/Desktop.h"
#include "text/Texts.h"

namespace morvane {

enum class Command {
  EditStart,
  StartAtLaunchTime,
  AskPeriod,
  AskPeriodAndRestart,
  Restart,
  HourlyPreset,
  ToggleEndless,
  ToggleOrientation,
  ToggleDirection,
  ToggleEndMessage,
  ToggleTaskbarButton,
  ChooseColor,
  AskThickness,
  ToggleContinue,
  OpenHelp,
  ShowVersion,
  EndTimer,
  Exit,
  // Behind the eighteen commands of earlier versions, so that they keep
  // their places. A new command goes last, here and in the table.
  ChooseDisplay,
  ToggleTrayIcon,
  ToggleClickThrough,
  ToggleEndNotice,
};

struct CommandRow {
  Command command;
  // nullptr where the caption follows the settings (CommandCaption).
  const char* caption;
  char shortcutKey;  // with Ctrl
};

// In the order of the action list: the window's action indices are the
// enum's values.
inline constexpr std::array CommandTable = {
    CommandRow{Command::EditStart, nullptr, 'S'},
    CommandRow{Command::StartAtLaunchTime, nullptr, 'U'},
    CommandRow{Command::AskPeriod, nullptr, 'T'},
    CommandRow{Command::AskPeriodAndRestart, texts::menu::AskPeriodAndRestart, 'A'},
    CommandRow{Command::Restart, texts::menu::Restart, 'R'},
    CommandRow{Command::HourlyPreset, texts::menu::HourlyPreset, '6'},
    CommandRow{Command::ToggleEndless, texts::menu::ToggleEndless, 'E'},
    CommandRow{Command::ToggleOrientation, nullptr, 'Z'},
    CommandRow{Command::ToggleDirection, nullptr, 'D'},
    CommandRow{Command::ToggleEndMessage, texts::menu::ToggleEndMessage, 'M'},
    CommandRow{Command::ToggleTaskbarButton, texts::menu::ToggleTaskbarButton, 'I'},
    CommandRow{Command::ChooseColor, texts::menu::ChooseColor, 'O'},
    CommandRow{Command::AskThickness, texts::menu::AskThickness, 'W'},
    CommandRow{Command::ToggleContinue, texts::menu::ToggleContinue, 'C'},
    CommandRow{Command::OpenHelp, texts::menu::OpenHelp, 'H'},
    CommandRow{Command::ShowVersion, texts::menu::ShowVersion, 'V'},
    CommandRow{Command::EndTimer, texts::menu::EndTimer, 'P'},
    CommandRow{Command::Exit, texts::menu::Exit, 'X'},
    CommandRow{Command::ChooseDisplay, texts::menu::ChooseDisplay, 'N'},
    // Rarely switched, so no Ctrl key of their own: the menu reaches them.
    CommandRow{Command::ToggleTrayIcon, texts::menu::ToggleTrayIcon, 0},
    CommandRow{Command::ToggleClickThrough, texts::menu::ToggleClickThrough, 0},
    CommandRow{Command::ToggleEndNotice, texts::menu::ToggleEndNotice, 0},
};

inline constexpr int CommandCount = static_cast<int>(CommandTable.size());

static_assert(CommandCount == static_cast<int>(Command::ToggleEndNotice) + 1,
              "every command has its row, the last command last");
static_assert(
    [] {
      for (std::size_t i = 0; i < CommandTable.size(); ++i) {
        if (static_cast<std::size_t>(CommandTable[i].command) != i) return false;
      }
      return true;
    }(),
    "each row sits at its command's value");

[[nodiscard]] constexpr const CommandRow& RowOf(Command command) {
  return CommandTable[static_cast<std::size_t>(command)];
}

// Top to bottom: a command, or a separator when empty.
[[nodiscard]] std::vector<port::MenuEntry> PopupMenuEntries();

}  // namespace morvane
