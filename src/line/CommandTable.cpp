#include "line/CommandTable.h"

#include <optional>

const std::array<CommandSpec, CommandCount> CommandTable = {{
    {Command::Start, "Start", "タイマー開始時間再設定(&S)", 'S'},
    {Command::ExecTimeToStart, "ExecTimeToStart", "起動日時をスタート日時に", 'U'},
    {Command::ReTimer, "ReTimer", "タイマー再設定(&T)", 'T'},
    {Command::TimeAndStart, "TimeAndStart", "タイマー設定／再スタート(&A)", 'A'},
    {Command::ReStart, "ReStart", "再スタート(&R)", 'R'},
    {Command::Default, "Default", "60分エンドレスタイマー(&6)", '6'},
    {Command::EndlessTrue, "EndlessTrue", "エンドレス(&E)", 'E'},
    {Command::HorizontalTrue, "HorizontalTrue", "縦ライン(&Z)", 'Z'},
    {Command::VectorTrue, "VectorTrue", "方向(&D)", 'D'},
    {Command::DialogMessageTrue, "DialogMessageTrue", "終了時メッセージ(&M)", 'M'},
    {Command::IconVisible, "IconVisible", "アイコン表示(&I)", 'I'},
    {Command::ColorSetting, "ColorSetting", "カラー設定(&O)", 'O'},
    {Command::Thickness, "Thickness", "ラインの太さ(&W)", 'W'},
    {Command::ContinueTrue, "ContinueTrue", "終了後もタイマーを続ける(&C)", 'C'},
    {Command::Help, "Help", "ヘルプ(&H)", 'H'},
    {Command::Version, "Version", "バージョン(&V)", 'V'},
    {Command::TimerEnd, "TimerEnd", "タイマー終了(&P)", 'P'},
    {Command::Exit, "Exit", "終了(&X)", 'X'},
}};

std::vector<port::MenuEntry> PopupMenuEntries() {
  const auto item = [](Command c) { return port::MenuEntry(static_cast<int>(c)); };
  const port::MenuEntry separator = std::nullopt;
  return {
      item(Command::Start),          item(Command::ExecTimeToStart),
      item(Command::ReTimer),        item(Command::TimeAndStart),
      item(Command::ReStart),        separator,
      item(Command::Default),        separator,
      item(Command::EndlessTrue),    separator,
      item(Command::HorizontalTrue), item(Command::VectorTrue),
      separator,                     item(Command::DialogMessageTrue),
      separator,                     item(Command::IconVisible),
      item(Command::ColorSetting),   item(Command::Thickness),
      separator,                     item(Command::ContinueTrue),
      separator,                     item(Command::Help),
      item(Command::Version),        separator,
      item(Command::TimerEnd),       item(Command::Exit),
  };
}
