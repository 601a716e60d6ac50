// The commands that set when and how long the line runs, and how it ends.
#include "line/Commands.h"
#include "settings/Settings.h"
#include "text/IntConv.h"
#include "text/IsDigits.h"
#include "text/Texts.h"
#include "text/Utf8.h"
#include "time/MSecs.h"

namespace morvane {

namespace {
constexpr std::size_t CaptionSuffixLength = 4;  // "(&T)", "(&A)"
constexpr const char* PresetStart = "2006/06/23 01:00:00";
constexpr int32_t PresetPeriod = 3600;

bool WithinPeriodCeiling(const std::string& text) { return ParseInt64(text) <= PeriodCeiling; }
}  // namespace

FollowUp TimerCommands::EditStart() {
  c_.pause.Paused([this] {
    // The full start text holds the date in characters 1 to 10 and the time
    // in characters 12 to 19.
    const std::string start = c_.model.Values().start;
    c_.startDialog.Window().SetDate(TextToDate(Utf8Copy(start, 0, 10)));
    c_.startDialog.Window().SetTime(TextToTime(Utf8Copy(start, 11, 8)));
    c_.boxes.Open([this] { c_.startDialog.ShowModal(); });
  });
  return FollowUp::Nothing;
}

void TimerCommands::PromptForPeriod(const std::string& caption) {
  for (;;) {
    const std::string title = Utf8Copy(
        caption, 0, Utf8Length(caption) - std::min(Utf8Length(caption), CaptionSuffixLength));
    const std::string answer =
        c_.boxes.InputBox(title, texts::prompt::Period, std::to_string(c_.model.Values().period));
    // A period of no seconds has nothing to count down, so 0 is refused
    // like any other unusable answer.
    if (IsDigits(answer) && WithinPeriodCeiling(answer) && ParseInt64(answer) > 0) {
      c_.model.SetPeriod(ParseInt32(answer));
      return;
    }
  }
}

FollowUp TimerCommands::AskPeriod() {
  c_.pause.Paused([this] { PromptForPeriod(c_.view.Caption(Command::AskPeriod)); });
  return FollowUp::Nothing;
}

FollowUp TimerCommands::AskPeriodAndRestart(std::optional<int32_t> answer) {
  if (answer) {
    c_.model.SetPeriod(*answer);
    c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
    return FollowUp::Tick;
  }
  // The pause ticks once the prompt has closed.
  c_.pause.Paused([this] {
    PromptForPeriod(c_.view.Caption(Command::AskPeriodAndRestart));
    // Read after the prompt: the new period starts when the user answers.
    c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
  });
  return FollowUp::Nothing;
}

FollowUp TimerCommands::Restart() {
  c_.model.SetStart(MSecsToDateTimeText(c_.clock.Sample()));
  return FollowUp::Tick;
}

FollowUp TimerCommands::StartAtLaunchTime() {
  c_.model.SetStart(c_.launchTime);
  c_.model.ResetCount();
  return FollowUp::Tick;
}

FollowUp TimerCommands::HourlyPreset() {
  c_.model.SetStart(PresetStart);
  c_.model.SetPeriod(PresetPeriod);
  c_.model.SetEndless(true);
  c_.model.SetContinue(true);
  return FollowUp::Tick;
}

FollowUp TimerCommands::ToggleEndless() {
  c_.model.SetEndless(!c_.model.Values().endless);
  return FollowUp::Nothing;
}

FollowUp TimerCommands::ToggleEndMessage() {
  if (c_.model.Values().endMessageOn) {
    c_.model.SetEndMessageOn(false);
    return FollowUp::Nothing;
  }
  c_.model.SetEndMessageOn(true);
  c_.pause.Paused([this] {
    c_.model.SetEndMessage(
        c_.boxes.InputBox(texts::prompt::EndMessageTitle, "", c_.model.Values().endMessage));
  });
  // Closed: the pause's tick found that the period ran out while the prompt
  // was open.
  if (!c_.state.closed) c_.model.SetEndless(false);
  return FollowUp::Nothing;
}

FollowUp TimerCommands::ToggleContinue() {
  c_.model.SetContinue(!c_.model.Values().continueAfterEnd);
  return FollowUp::Nothing;
}

FollowUp TimerCommands::EndTimer() {
  c_.model.SetContinue(false);
  return FollowUp::Close;
}

}  // namespace morvane
