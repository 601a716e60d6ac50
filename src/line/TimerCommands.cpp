// The commands that set when and how long the line runs, and how it ends.
#include "line/Commands.h"
#include "settings/Settings.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Utf8.h"
#include "time/MSecs.h"

namespace {
constexpr std::size_t CaptionSuffixLength = 4;  // "(&T)", "(&A)"
constexpr const char* PresetStart = "2006/06/23 01:00:00";
constexpr int32_t PresetPeriod = 3600;
constexpr const char* PeriodPrompt = "秒単位で指定してください\r\n（2,000,000,000≒63年まで）";
constexpr const char* EndMessageTitle = "終了時メッセージ";

bool WithinPeriodCeiling(const std::string& text) { return ParseInt64(text) <= PeriodCeiling; }
}  // namespace

void TimerCommands::EditStart() {
  c_.modal.Paused([this] {
    // The full start text holds the date in characters 1 to 10 and the time
    // in characters 12 to 19.
    const std::string start = c_.model.Values().start;
    c_.startDialog.Window().SetDate(TextToDate(Utf8Copy(start, 0, 10)));
    c_.startDialog.Window().SetTime(TextToTime(Utf8Copy(start, 11, 8)));
    c_.line.ShowSettings();
    c_.startDialog.ShowModal();
    c_.modal.AbortIfClosed();
  });
}

void TimerCommands::PromptForPeriod(const std::string& caption) {
  for (;;) {
    const std::string title = Utf8Copy(
        caption, 0, Utf8Length(caption) - std::min(Utf8Length(caption), CaptionSuffixLength));
    const std::string answer =
        c_.modal.InputBox(title, PeriodPrompt, std::to_string(c_.model.Values().period));
    // A period of no seconds has nothing to count down, so 0 is refused
    // like any other unusable answer.
    if (IsDigits(answer) && WithinPeriodCeiling(answer) && ParseInt64(answer) > 0) {
      c_.model.SetPeriod(ParseInt32(answer));
      return;
    }
  }
}

void TimerCommands::AskPeriod() {
  c_.modal.Paused([this] { PromptForPeriod(c_.view.Caption(Command::AskPeriod)); });
}

void TimerCommands::AskPeriodAndRestart(std::optional<int32_t> answer) {
  if (answer) {
    c_.model.SetPeriod(*answer);
    c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
    c_.line.Tick();
    return;
  }
  c_.modal.Paused([this] {
    PromptForPeriod(c_.view.Caption(Command::AskPeriodAndRestart));
    // Read after the prompt: the new period starts when the user answers.
    c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
  });
}

void TimerCommands::Restart() {
  c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
  c_.line.Tick();
}

void TimerCommands::StartAtLaunchTime() {
  c_.model.SetStart(c_.launchTime);
  c_.model.ResetCount();
  c_.line.Tick();
}

void TimerCommands::HourlyPreset() {
  c_.model.SetStart(PresetStart);
  c_.model.SetPeriod(PresetPeriod);
  c_.model.SetEndless(true);
  c_.model.SetContinue(true);
  c_.line.Tick();
}

void TimerCommands::ToggleEndless() { c_.model.SetEndless(!c_.model.Values().endless); }

void TimerCommands::ToggleEndMessage() {
  if (c_.model.Values().endMessageOn) {
    c_.model.SetEndMessageOn(false);
    return;
  }
  c_.model.SetEndMessageOn(true);
  c_.modal.Paused([this] {
    c_.model.SetEndMessage(c_.modal.InputBox(EndMessageTitle, "", c_.model.Values().endMessage));
  });
  if (c_.line.Closed()) return;  // the period ran out while the prompt was open
  c_.model.SetEndless(false);
}

void TimerCommands::ToggleContinue() { c_.model.SetContinue(!c_.model.Values().continueAfterEnd); }

void TimerCommands::EndTimer() {
  c_.model.SetContinue(false);
  c_.line.Close();
}
