/*
 * Each override stores the value through SettingsFile and then updates the command that shows it,
 * looked up on Form0 by ActionOf. Start and Timer also recompute Timer1's interval from the period
 * and the work area. TimerCaption, StartMSecs and PeriodMSecs derive their results from the stored
 * start text and the period in seconds.
 */
#include "line/BoundSettings.h"

#include "line/LineGeometry.h"
#include "line/LineTimer.h"
#include "line/WorkArea.h"
#include "text/IntConv.h"
#include "time/MSecs.h"
#include "text/Utf8.h"

BoundSettings* Param = nullptr;

namespace {
Action& ActionOf(Command command) { return Form0->ActionFor(command); }
}  // namespace

BoundSettings::BoundSettings(std::string launchTime, std::string programFilePath,
               std::string userSettingsFolder)
    : SettingsFile(std::move(programFilePath), std::move(userSettingsFolder)),
      FLaunchTime(std::move(launchTime)) {}

void BoundSettings::SetStart(const std::string& value) {
  // A start at exactly midnight is written as the date alone; store it in
  // its full form again.
  const std::string start = Utf8Length(value) == 10 ? value + " 00:00:00" : value;
  SettingsFile::SetStart(start);
  ActionOf(Command::Start).SetCaption(start + " スタート日時(&S)");
  UpdateTimerInterval();
}

void BoundSettings::SetTimer(int32_t value) {
  SettingsFile::SetTimer(value);
  ActionOf(Command::ReTimer).SetCaption(TimerCaption());
  // Changing the period sets the endless count back to 0 through the global object.
  Param->SetEndlessCounter(0);
  UpdateTimerInterval();
}

void BoundSettings::SetHorizontalTrue(Flag value) {
  SettingsFile::SetHorizontalTrue(value);
  UpdateDirectionCaptions(value, GetVectorTrue());
}

void BoundSettings::SetVectorTrue(Flag value) {
  SettingsFile::SetVectorTrue(value);
  UpdateDirectionCaptions(GetHorizontalTrue(), value);
}

void BoundSettings::SetDialogMessageTrue(Flag value) {
  SettingsFile::SetDialogMessageTrue(value);
  // The check mark is on only for a flag of exactly 1.
  ActionOf(Command::DialogMessageTrue).SetChecked(value == 1);
}

void BoundSettings::SetEndlessTrue(Flag value) {
  SettingsFile::SetEndlessTrue(value);
  // Switching endless either way starts the count again from 0.
  Param->SetEndlessCounter(0);
  ActionOf(Command::EndlessTrue).SetChecked(value == 1);
}

void BoundSettings::SetEndlessCounter(int32_t value) {
  SettingsFile::SetEndlessCounter(value);
  ActionOf(Command::EndlessTrue).SetCaption("エンドレス(&E)");
}

void BoundSettings::SetContinueTrue(Flag value) {
  SettingsFile::SetContinueTrue(value);
  ActionOf(Command::ContinueTrue).SetChecked(value == 1);
}

void BoundSettings::SetIconTrue(Flag value) {
  SettingsFile::SetIconTrue(value);
  ActionOf(Command::IconVisible).SetChecked(value == 1);
}

void BoundSettings::SetLaunchTime(const std::string& value) {
  FLaunchTime = value;
  ActionOf(Command::ExecTimeToStart).SetCaption(value + "（起動日時）をスタート日時に(&U)");
}

void BoundSettings::UpdateDirectionCaptions(Flag horizontal, Flag vector) {
  const bool h = horizontal == 1;
  const bool v = vector == 1;
  ActionOf(Command::HorizontalTrue)
      .SetCaption(h ? "横から縦ラインに変更する(&Z)" : "縦から横ラインに変更する(&Z)");
  // Orientation decides which pair of direction captions applies, and the direction flag picks one
  // of the pair.
  const char* direction = h ? (v ? "左から短くに変更する(&D)" : "右から短くに変更する(&D)")
                            : (v ? "上から短くに変更する(&D)" : "下から短くに変更する(&D)");
  ActionOf(Command::VectorTrue).SetCaption(direction);
}

// Orientation and direction get only their captions here, not their setters. By the time
// SetEndlessCounter runs, SetTimer and SetEndlessTrue have already set the count to 0.
void BoundSettings::ApplyAll() {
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

// Seconds break down greedily: 3725 is 1 hour (3600), 2 minutes (120) and 5 seconds, so the
// caption reads タイマー設定 1時間2分5秒(&T); parts equal to 0 are left out.
std::string BoundSettings::TimerCaption() const {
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

Extended BoundSettings::StartMSecs() const {
  return static_cast<Extended>(DateTimeTextToMSecs(GetStart()));
}

Extended BoundSettings::PeriodMSecs() const {
  // The int64 cast comes before the multiplication, so periods above about 2.1 million seconds do
  // not overflow 32 bits.
  return static_cast<Extended>(static_cast<int64_t>(GetTimer()) * 1000);
}

void BoundSettings::UpdateTimerInterval() {
  // The tick interval uses the length the line covers: the work area's width when horizontal, its
  // height otherwise.
  const int32_t extent =
      GetHorizontalTrue() == 1 ? Monitor->WorkAreaWidth() : Monitor->WorkAreaHeight();
  Form0->Timer1.SetInterval(TickInterval(PeriodMSecs(), extent));
}
