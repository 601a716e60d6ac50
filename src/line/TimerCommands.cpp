// The commands that set when and how long the line runs, and how it ends.
#include "line/LineTimer.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Utf8.h"
#include "time/MSecs.h"

namespace {
constexpr int64_t PeriodCeiling = 2'000'000'000;
constexpr std::size_t CaptionSuffixLength = 4;  // "(&T)", "(&A)"
constexpr const char* PresetStart = "2006/06/23 01:00:00";
constexpr int32_t PresetPeriod = 3600;
constexpr const char* PeriodPrompt = "秒単位で指定してください\r\n（2,000,000,000≒63年まで）";
constexpr const char* EndMessageTitle = "終了時メッセージ";

bool WithinPeriodCeiling(const std::string& text) { return StrToInt64(text) <= PeriodCeiling; }
}  // namespace

void LineTimer::EditStart() {
  Paused([this] {
    // The full start text holds the date in characters 1 to 10 and the time
    // in characters 12 to 19.
    const std::string start = settings_.start;
    startDialog_->Window().SetDate(TextToDate(Utf8Copy(start, 0, 10)));
    startDialog_->Window().SetTime(TextToTime(Utf8Copy(start, 11, 8)));
    ShowSettings();
    startDialog_->ShowModal();
    AbortIfClosed();
  });
}

void LineTimer::PromptForPeriod(const std::string& caption) {
  for (;;) {
    const std::string title = Utf8Copy(
        caption, 0, Utf8Length(caption) - std::min(Utf8Length(caption), CaptionSuffixLength));
    const std::string answer = InputBox(title, PeriodPrompt, IntToStr(settings_.period));
    // A period of no seconds has nothing to count down, so 0 is refused
    // like any other unusable answer.
    if (IsDigits(answer) && WithinPeriodCeiling(answer) && StrToInt64(answer) > 0) {
      SetPeriod(StrToInt(answer));
      return;
    }
  }
}

void LineTimer::AskPeriod() {
  Paused([this] { PromptForPeriod(ActionFor(Command::AskPeriod).Caption()); });
}

void LineTimer::AskPeriodAndRestart() {
  Paused([this] {
    PromptForPeriod(ActionFor(Command::AskPeriodAndRestart).Caption());
    // Read after the prompt: the new period starts when the user answers.
    SetStart(MSecsToDateTimeText(clock_.Sample()));
  });
}

void LineTimer::Restart() {
  SetStart(MSecsToDateTimeText(clock_.Sample()));
  Tick();
}

void LineTimer::StartAtLaunchTime() {
  SetStart(launchTime_);
  settings_.endlessCount = 0;
  Tick();
}

void LineTimer::HourlyPreset() {
  SetStart(PresetStart);
  SetPeriod(PresetPeriod);
  settings_.endMessageOn = 0;
  settings_.endless = 1;
  settings_.continueAfterEnd = 1;
  Tick();
}

void LineTimer::ToggleEndless() {
  settings_.endless = settings_.endless == 1 ? 0 : 1;
  settings_.endlessCount = 0;
  if (settings_.endless == 1) settings_.endMessageOn = 0;
}

void LineTimer::ToggleEndMessage() {
  if (settings_.endMessageOn == 1) {
    settings_.endMessageOn = 0;
    return;
  }
  settings_.endMessageOn = 1;
  Paused([this] { settings_.endMessage = InputBox(EndMessageTitle, "", settings_.endMessage); });
  if (closed_) return;  // the period ran out while the prompt was open
  settings_.endless = 0;
  settings_.endlessCount = 0;
}

void LineTimer::ToggleContinue() {
  settings_.continueAfterEnd = settings_.continueAfterEnd == 1 ? 0 : 1;
}

void LineTimer::EndTimer() {
  settings_.continueAfterEnd = 0;
  Close();
}
