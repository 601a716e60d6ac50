// The commands of the line window, in the order of the action list, and the
// pop-up menu built from them.
#pragma once

#include <array>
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
  // Behind the classic eighteen, so that they keep their places.
  ChooseMonitor,
};

inline constexpr int CommandCount = 19;

struct CommandSpec {
  Command command;
  const char* caption;  // as the form first shows it
  char shortcutKey;     // with Ctrl
};

// In the order of the action list; the position equals the enum's value.
extern const std::array<CommandSpec, CommandCount> CommandTable;

// Top to bottom: a command, or a separator when empty.
[[nodiscard]] std::vector<port::MenuEntry> PopupMenuEntries();

// "タイマー設定 " and the period in days, hours, minutes and seconds, then "(&T)".
[[nodiscard]] std::string TimerCaption(int32_t period);
