// The commands of the line window, in the order of the action list, and the
// pop-up menu built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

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
  // Behind the classic eighteen, so that they keep their places. A new
  // command goes last, here and in the table.
  ChooseMonitor,
};

struct CommandSpec {
  Command command;
  // nullptr where the caption follows the settings (CommandCaption).
  const char* caption;
  char shortcutKey;  // with Ctrl
};

// In the order of the action list: the window's action indices are the
// enum's values.
inline constexpr std::array CommandTable = {
    CommandSpec{Command::EditStart, nullptr, 'S'},
    CommandSpec{Command::StartAtLaunchTime, nullptr, 'U'},
    CommandSpec{Command::AskPeriod, nullptr, 'T'},
    CommandSpec{Command::AskPeriodAndRestart, "タイマー設定／再スタート(&A)", 'A'},
    CommandSpec{Command::Restart, "再スタート(&R)", 'R'},
    CommandSpec{Command::HourlyPreset, "60分エンドレスタイマー(&6)", '6'},
    CommandSpec{Command::ToggleEndless, "エンドレス(&E)", 'E'},
    CommandSpec{Command::ToggleOrientation, nullptr, 'Z'},
    CommandSpec{Command::ToggleDirection, nullptr, 'D'},
    CommandSpec{Command::ToggleEndMessage, "終了時メッセージ(&M)", 'M'},
    CommandSpec{Command::ToggleTaskbarButton, "アイコン表示(&I)", 'I'},
    CommandSpec{Command::ChooseColor, "カラー設定(&O)", 'O'},
    CommandSpec{Command::AskThickness, "ラインの太さ(&W)", 'W'},
    CommandSpec{Command::ToggleContinue, "終了後もタイマーを続ける(&C)", 'C'},
    CommandSpec{Command::OpenHelp, "ヘルプ(&H)", 'H'},
    CommandSpec{Command::ShowVersion, "バージョン(&V)", 'V'},
    CommandSpec{Command::EndTimer, "タイマー終了(&P)", 'P'},
    CommandSpec{Command::Exit, "終了(&X)", 'X'},
    CommandSpec{Command::ChooseMonitor, "モニター(&N)", 'N'},
};

inline constexpr int CommandCount = static_cast<int>(CommandTable.size());

static_assert(CommandCount == static_cast<int>(Command::ChooseMonitor) + 1,
              "every command has its row, the last command last");
static_assert(
    [] {
      for (std::size_t i = 0; i < CommandTable.size(); ++i) {
        if (static_cast<std::size_t>(CommandTable[i].command) != i) return false;
      }
      return true;
    }(),
    "each row sits at its command's value");

[[nodiscard]] constexpr const CommandSpec& SpecOf(Command command) {
  return CommandTable[static_cast<std::size_t>(command)];
}

// Top to bottom: a command, or a separator when empty.
[[nodiscard]] std::vector<port::MenuEntry> PopupMenuEntries();
