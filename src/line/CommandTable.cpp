#include "line/CommandTable.h"

#include <optional>

#include "text/IntConv.h"

const std::array<CommandSpec, CommandCount> CommandTable = {{
    {Command::EditStart, "タイマー開始時間再設定(&S)", 'S'},
    {Command::StartAtLaunchTime, "起動日時をスタート日時に", 'U'},
    {Command::AskPeriod, "タイマー再設定(&T)", 'T'},
    {Command::AskPeriodAndRestart, "タイマー設定／再スタート(&A)", 'A'},
    {Command::Restart, "再スタート(&R)", 'R'},
    {Command::HourlyPreset, "60分エンドレスタイマー(&6)", '6'},
    {Command::ToggleEndless, "エンドレス(&E)", 'E'},
    {Command::ToggleOrientation, "縦ライン(&Z)", 'Z'},
    {Command::ToggleDirection, "方向(&D)", 'D'},
    {Command::ToggleEndMessage, "終了時メッセージ(&M)", 'M'},
    {Command::ToggleTaskbarButton, "アイコン表示(&I)", 'I'},
    {Command::ChooseColor, "カラー設定(&O)", 'O'},
    {Command::AskThickness, "ラインの太さ(&W)", 'W'},
    {Command::ToggleContinue, "終了後もタイマーを続ける(&C)", 'C'},
    {Command::OpenHelp, "ヘルプ(&H)", 'H'},
    {Command::ShowVersion, "バージョン(&V)", 'V'},
    {Command::EndTimer, "タイマー終了(&P)", 'P'},
    {Command::Exit, "終了(&X)", 'X'},
    {Command::ChooseMonitor, "モニター(&N)", 'N'},
}};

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
      item(Command::ChooseMonitor),
      separator,
      item(Command::ToggleEndMessage),
      separator,
      item(Command::ToggleTaskbarButton),
      item(Command::ChooseColor),
      item(Command::AskThickness),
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

std::string TimerCaption(int32_t period) {
  int32_t rest = period;
  const int32_t days = rest / 86400;
  rest -= days * 86400;
  const int32_t hours = rest / 3600;
  rest -= hours * 3600;
  const int32_t minutes = rest / 60;
  rest -= minutes * 60;

  std::string caption = "タイマー設定 ";
  const auto part = [&caption](int32_t n, const char* unit) {
    if (n > 0) caption += IntToStr(n) + unit;
  };
  part(days, "日");
  part(hours, "時間");
  part(minutes, "分");
  part(rest, "秒");
  return caption + "(&T)";
}
