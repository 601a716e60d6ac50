// The eighteen commands of the line window, in the order of the action list,
// and the pop-up menu built from them.
#pragma once

#include <array>
#include <vector>

#include "platform/Desktop.h"

enum class Command {
  Start,
  ExecTimeToStart,
  ReTimer,
  TimeAndStart,
  ReStart,
  Default,
  EndlessTrue,
  HorizontalTrue,
  VectorTrue,
  DialogMessageTrue,
  IconVisible,
  ColorSetting,
  Thickness,
  ContinueTrue,
  Help,
  Version,
  TimerEnd,
  Exit,
};

inline constexpr int CommandCount = 18;

struct CommandSpec {
  Command command;
  const char* name;
  const char* caption;  // as the form first shows it
  char shortcutKey;     // with Ctrl
};

// In the order of the action list; the position equals the enum's value.
extern const std::array<CommandSpec, CommandCount> CommandTable;

// Top to bottom: a command, or a separator when empty.
[[nodiscard]] std::vector<port::MenuEntry> PopupMenuEntries();
