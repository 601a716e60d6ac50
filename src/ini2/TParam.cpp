/*
 * Ties each settings setter to the command it shows on. The value is stored through TIniter, then
 * the matching Form0 action gets its caption or check mark. The start and the period also
 * recompute Timer1's interval. Loading stores values without these setters, so ApplyAll replays
 * them once.
 */
#include "ini2/TParam.h"

#include "Form0/LineGeometry.h"
#include "Form0/TForm0.h"
#include "MonitorScreen/TMonitorScreen.h"
#include "common/IntConv.h"
#include "common/MSecs.h"
#include "common/Utf8.h"

TParam* Param = nullptr;

namespace {
TAction& ActionOf(Command command) { return Form0->Action(command); }
}  // namespace

TParam::TParam(std::string launchTime, std::string programFilePath,
               std::string userSettingsFolder)
    : TIniter(std::move(programFilePath), std::move(userSettingsFolder)),
      FLaunchTime(std::move(launchTime)) {}

void TParam::SetStart(const std::string& value) {
  // A start at exactly midnight is written as the date alone; store it in
  // its full form again.
  const std::string start = Utf8Length(value) == 10 ? value + " 00:00:00" : value;
  TIniter::SetStart(start);
  ActionOf(Command::Start).SetCaption(start + " スタート日時(&S)");
  UpdateTimerInterval();
}

void TParam::SetTimer(int32_t value) {
  TIniter::SetTimer(value);
  ActionOf(Command::ReTimer).SetCaption(TimerCaption());
  // Any new period restarts the endless count at 0.
  Param->SetEndlessCounter(0);
  UpdateTimerInterval();
}

void TParam::SetHorizontalTrue(Flag value) {
  TIniter::SetHorizontalTrue(value);
  UpdateDirectionCaptions(value, GetVectorTrue());
}

void TParam::SetVectorTrue(Flag value) {
  TIniter::SetVectorTrue(value);
  UpdateDirectionCaptions(GetHorizontalTrue(), value);
}

void TParam::SetDialogMessageTrue(Flag value) {
  TIniter::SetDialogMessageTrue(value);
  // Only a flag equal to 1 shows checked; any other value clears the mark.
  ActionOf(Command::DialogMessageTrue).SetChecked(value == 1);
}

void TParam::SetEndlessTrue(Flag value) {
  TIniter::SetEndlessTrue(value);
  Param->SetEndlessCounter(0);
  ActionOf(Command::EndlessTrue).SetChecked(value == 1);
}

void TParam::SetEndlessCounter(int32_t value) {
  TIniter::SetEndlessCounter(value);
  ActionOf(Command::EndlessTrue).SetCaption("エンドレス(&E)");
}

void TParam::SetContinueTrue(Flag value) {
  TIniter::SetContinueTrue(value);
  ActionOf(Command::ContinueTrue).SetChecked(value == 1);
}

void TParam::SetIconTrue(Flag value) {
  TIniter::SetIconTrue(value);
  ActionOf(Command::IconVisible).SetChecked(value == 1);
}

void TParam::SetLaunchTime(const std::string& value) {
  FLaunchTime = value;
  ActionOf(Command::ExecTimeToStart).SetCaption(value + "（起動日時）をスタート日時に(&U)");
}

void TParam::UpdateDirectionCaptions(Flag horizontal, Flag vector) {
  const bool h = horizontal == 1;
  const bool v = vector == 1;
  ActionOf(Command::HorizontalTrue)
      .SetCaption(h ? "横から縦ラインに変更する(&Z)" : "縦から横ラインに変更する(&Z)");
  // The direction caption depends on both flags, so four texts are possible.
  const char* direction = h ? (v ? "左から短くに変更する(&D)" : "右から短くに変更する(&D)")
                            : (v ? "上から短くに変更する(&D)" : "下から短くに変更する(&D)");
  ActionOf(Command::VectorTrue).SetCaption(direction);
}

// Orientation and direction reach only their captions here, not their setters. SetTimer and
// SetEndlessTrue both zero the counter, so SetEndlessCounter already reads back 0.
void TParam::ApplyAll() {
  SetStart(GetStart());
  SetTimer(GetTimer());
  SetDialogMessageTrue(GetDialogMessageTrue());
  SetEndlessTrue(GetEndlessTrue());
  SetEndlessCounter(GetEndlessCounter());
  SetContinueTrue(GetContinueTrue());
  SetIconTrue(GetIconTrue());
  UpdateDirectionCaptions(GetHorizontalTrue(), GetVectorTrue());
  SetLaunchTime(GetLaunchTime());
}

// Splits the period in seconds into whole days, hours, minutes and seconds and omits each zero
// part: 90061 gives 1日1時間1分1秒, 3600 gives 1時間 alone, and 0 leaves only the prefix and "(&T)".
std::string TParam::TimerCaption() const {
  int32_t rest = GetTimer();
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

Extended TParam::StartMSecs() const {
  return static_cast<Extended>(DateTimeTextToMSecs(GetStart()));
}

Extended TParam::PeriodMSecs() const {
  // Widened to 64 bits before multiplying, so the largest 32-bit period, about 2.1e9 seconds,
  // still fits in milliseconds.
  return static_cast<Extended>(static_cast<int64_t>(GetTimer()) * 1000);
}

void TParam::UpdateTimerInterval() {
  // A horizontal line runs along the work area's width, a vertical one along its height.
  const int32_t extent =
      GetHorizontalTrue() == 1 ? Monitor->WorkAreaWidth() : Monitor->WorkAreaHeight();
  Form0->Timer1.SetInterval(TickInterval(PeriodMSecs(), extent));
}
