// The commands of the line window, in the order of the action list, and the
// pop-up menu built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "port/Desktop.h"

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
    CommandRow{Command::AskPeriodAndRestart, "タイマー設定／再スタート(&A)", 'A'},
    CommandRow{Command::Restart, "再スタート(&R)", 'R'},
    CommandRow{Command::HourlyPreset, "60分エンドレスタイマー(&6)", '6'},
    CommandRow{Command::ToggleEndless, "エンドレス(&E)", 'E'},
    CommandRow{Command::ToggleOrientation, nullptr, 'Z'},
    CommandRow{Command::ToggleDirection, nullptr, 'D'},
    CommandRow{Command::ToggleEndMessage, "終了時メッセージ(&M)", 'M'},
    CommandRow{Command::ToggleTaskbarButton, "アイコン表示(&I)", 'I'},
    CommandRow{Command::ChooseColor, "カラー設定(&O)", 'O'},
    CommandRow{Command::AskThickness, "ラインの太さ(&W)", 'W'},
    CommandRow{Command::ToggleContinue, "終了後もタイマーを続ける(&C)", 'C'},
    CommandRow{Command::OpenHelp, "ヘルプ(&H)", 'H'},
    CommandRow{Command::ShowVersion, "バージョン(&V)", 'V'},
    CommandRow{Command::EndTimer, "タイマー終了(&P)", 'P'},
    CommandRow{Command::Exit, "終了(&X)", 'X'},
    CommandRow{Command::ChooseDisplay, "モニター(&N)", 'N'},
    // Rarely switched, so no Ctrl key of their own: the menu reaches them.
    CommandRow{Command::ToggleTrayIcon, "通知領域アイコン(&Y)", 0},
    CommandRow{Command::ToggleClickThrough, "クリック透過(&K)", 0},
    CommandRow{Command::ToggleEndNotice, "期間終了を通知(&B)", 0},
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
