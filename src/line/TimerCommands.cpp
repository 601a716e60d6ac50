// The commands that set when and how long the line runs, and how it ends.
#include "line/LineTimer.h"

#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "time/MSecs.h"
#include "text/Utf8.h"
#include "line/BoundSettings.h"

namespace {
constexpr int64_t PeriodCeiling = 2'000'000'000;
constexpr std::size_t CaptionSuffixLength = 4;  // "(&T)", "(&A)"
constexpr const char* PresetStart = "2006/06/23 01:00:00";
constexpr int32_t PresetPeriod = 3600;
constexpr const char* PeriodPrompt = "秒単位で指定してください\r\n（2,000,000,000≒63年まで）";
constexpr const char* EndMessageTitle = "終了時メッセージ";
}  // namespace

bool LineTimer::IntegerMaxCheck(const std::string& text) const {
  return StrToInt64(text) <= PeriodCeiling;
}

void LineTimer::ReTimerAction(const std::string& caption) {
  for (;;) {
    const std::string title =
        Utf8Copy(caption, 0, Utf8Length(caption) - std::min(Utf8Length(caption), CaptionSuffixLength));
    const std::string answer = InputBox(title, PeriodPrompt, IntToStr(Param->GetTimer()));
    // A period of no seconds has nothing to count down, so 0 is refused
    // like any other unusable answer.
    if (IsDigits(answer) && IntegerMaxCheck(answer) && StrToInt64(answer) > 0) {
      Param->SetTimer(StrToInt(answer));
      return;
    }
  }
}

void LineTimer::ReTimerExecute() {
  Paused([this] { ReTimerAction(ActionFor(Command::ReTimer).Caption()); });
}

void LineTimer::TimeAndStartExecute() {
  Paused([this] {
    ReTimerAction(ActionFor(Command::TimeAndStart).Caption());
    // Read after the prompt: the new period starts when the user answers.
    Param->SetStart(MSecsToDateTimeText(ClockSample(FDesktop)));
  });
}

void LineTimer::ReStartExecute() {
  Param->SetStart(MSecsToDateTimeText(ClockSample(FDesktop)));
  TimerAction();
}

void LineTimer::ExecTimeToStartExecute() {
  Param->SetStart(Param->GetLaunchTime());
  Param->SetEndlessCounter(0);
  TimerAction();
}

void LineTimer::DefaultExecute() {
  Param->SetStart(PresetStart);
  Param->SetTimer(PresetPeriod);
  Param->SetDialogMessageTrue(0);
  Param->SetEndlessTrue(1);
  Param->SetEndlessCounter(0);
  Param->SetContinueTrue(1);
  TimerAction();
}

void LineTimer::EndlessTrueExecute() {
  Param->SetEndlessTrue(Param->GetEndlessTrue() == 1 ? 0 : 1);
  if (Param->GetEndlessTrue() == 1) Param->SetDialogMessageTrue(0);
}

void LineTimer::DialogMessageTrueExecute() {
  if (Param->GetDialogMessageTrue() == 1) {
    Param->SetDialogMessageTrue(0);
    return;
  }
  Param->SetDialogMessageTrue(1);
  Paused([this] {
    Param->SetDialogMessage(InputBox(EndMessageTitle, "", Param->GetDialogMessage()));
  });
  if (Closed()) return;  // the period ran out while the prompt was open
  Param->SetEndlessTrue(0);
}

void LineTimer::ContinueTrueExecute() {
  Param->SetContinueTrue(Param->GetContinueTrue() == 1 ? 0 : 1);
}

void LineTimer::TimerEndExecute() {
  Param->SetContinueTrue(0);
  Close();
}

void LineTimer::ExitExecute() { Close(); }
