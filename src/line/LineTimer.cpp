#include "line/LineTimer.h"

#include "line/Color.h"
#include "line/LineGeometry.h"
#include "line/TimeLeft.h"
#include "text/Exception.h"
#include "text/IntConv.h"
#include "text/Utf8.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace {
// The timer's interval until the settings set the real one.
constexpr int32_t DesignTimerInterval = 100;

// A start at exactly midnight is written as the date alone; it is stored in
// its full form.
std::string FullStartText(const std::string& text) {
  return Utf8Length(text) == 10 ? text + " 00:00:00" : text;
}
}  // namespace

LineTimer::LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
                     std::string launchTime)
    : desktop_(desktop),
      errors_(errors),
      settingsFile_(settingsFile),
      settings_(settingsFile.Load()),
      launchTime_(std::move(launchTime)),
      workArea_(desktop, settings_.monitor),
      timer_(desktop.CreateTimer(*this), DesignTimerInterval),
      window_(desktop.CreateLineWindow(*this)),
      toolTipTimer_(desktop.CreateTimer(toolTipRefresh_)) {
  for (const CommandSpec& definition : CommandTable) {
    actions_[static_cast<std::size_t>(definition.command)] = std::make_unique<Action>(
        *window_, port::ActionSpec{definition.caption, definition.shortcutKey});
  }
  window_->SetPopupMenu(PopupMenuEntries());
  startDialog_ = std::make_unique<StartDialog>(desktop, errors, *this);
}

LineTimer::~LineTimer() = default;

void LineTimer::Show() { window_->Show(); }

void LineTimer::Close() { window_->Close(); }

// ---- events from the desktop ----

void LineTimer::Serve(const std::function<void()>& handler) {
  if (closed_) return;
  errors_.Run([&] {
    try {
      handler();
    } catch (...) {
      if (!closed_) ShowSettings();
      throw;
    }
    if (!closed_) ShowSettings();
  });
}

void LineTimer::Activated() {
  Serve([this] { OnFirstActivation(); });
}

void LineTimer::MousePressed(port::MouseButton button) {
  Serve([this, button] { OnMouseDown(button); });
}

void LineTimer::ActionTriggered(int actionIndex) {
  if (actionIndex < 0 || actionIndex >= CommandCount) return;
  Serve([this, actionIndex] { RunCommand(static_cast<Command>(actionIndex)); });
}

void LineTimer::ChoiceTriggered(int actionIndex, int choiceIndex) {
  if (actionIndex != static_cast<int>(Command::ChooseMonitor)) return;
  Serve([this, choiceIndex] { ChooseListedDisplay(choiceIndex); });
}

void LineTimer::MenuOpening() {
  Serve([this] { ShowDisplays(); });
}

void LineTimer::TimerFired() {
  // A timer event queued before the timer was stopped still arrives (Win32
  // keeps a posted WM_TIMER after KillTimer); a paused line must not tick.
  if (!timer_.Enabled()) return;
  Serve([this] { Tick(); });
}

void LineTimer::CloseQuery() {
  Serve([this] { CloseOnce(); });
}

void LineTimer::SessionEnding() {
  // The session may still be cancelled and the line go on, so only the
  // settings file is brought up to date now.
  Serve([this] { settingsFile_.Save(settings_); });
}

void LineTimer::ToolTipShown() {
  Serve([this] {
    toolTipShown_ = true;
    ShowTimeLeft();
  });
}

void LineTimer::ToolTipHidden() {
  Serve([this] { StopToolTipRefresh(); });
}

void LineTimer::ToolTipRefresh::TimerFired() {
  // A refresh queued before the tooltip went still arrives.
  if (!line_.toolTipShown_) return;
  line_.Serve([this] { line_.ShowTimeLeft(); });
}

void LineTimer::RunCommand(Command command) {
  switch (command) {
    case Command::EditStart: EditStart(); break;
    case Command::StartAtLaunchTime: StartAtLaunchTime(); break;
    case Command::AskPeriod: AskPeriod(); break;
    case Command::AskPeriodAndRestart: AskPeriodAndRestart(); break;
    case Command::Restart: Restart(); break;
    case Command::HourlyPreset: HourlyPreset(); break;
    case Command::ToggleEndless: ToggleEndless(); break;
    case Command::ToggleOrientation: ToggleOrientation(); break;
    case Command::ToggleDirection: ToggleDirection(); break;
    case Command::ToggleEndMessage: ToggleEndMessage(); break;
    case Command::ToggleTaskbarButton: ToggleTaskbarButton(); break;
    case Command::ChooseColor: ChooseColor(); break;
    case Command::AskThickness: AskThickness(); break;
    case Command::ToggleContinue: ToggleContinue(); break;
    case Command::OpenHelp: OpenHelp(); break;
    case Command::ShowVersion: ShowVersion(); break;
    case Command::EndTimer: EndTimer(); break;
    case Command::Exit: Close(); break;
    case Command::ChooseMonitor: CycleDisplay(); break;
  }
}

// ---- what follows from the settings ----

void LineTimer::ShowSettings() {
  // Nearly every event is a tick that changed no setting; its captions would
  // be the same.
  if (shownSettings_ == settings_) return;
  shownSettings_ = settings_;
  const Settings& s = settings_;
  ActionFor(Command::EditStart).SetCaption(s.start + " スタート日時(&S)");
  ActionFor(Command::StartAtLaunchTime)
      .SetCaption(launchTime_ + "（起動日時）をスタート日時に(&U)");
  ActionFor(Command::AskPeriod).SetCaption(TimerCaption(s.period));
  ActionFor(Command::ToggleEndless).SetCaption("エンドレス(&E)");
  const bool h = s.horizontal == 1;
  const bool v = s.direction == 1;
  ActionFor(Command::ToggleOrientation)
      .SetCaption(h ? "横から縦ラインに変更する(&Z)" : "縦から横ラインに変更する(&Z)");
  ActionFor(Command::ToggleDirection)
      .SetCaption(h ? (v ? "左から短くに変更する(&D)" : "右から短くに変更する(&D)")
                    : (v ? "上から短くに変更する(&D)" : "下から短くに変更する(&D)"));
  ActionFor(Command::ToggleEndMessage).SetChecked(s.endMessageOn == 1);
  ActionFor(Command::ToggleEndless).SetChecked(s.endless == 1);
  ActionFor(Command::ToggleContinue).SetChecked(s.continueAfterEnd == 1);
  ActionFor(Command::ToggleTaskbarButton).SetChecked(s.taskbarButton == 1);
}

void LineTimer::ShowColor() { window_->SetColor(ColorToBgr(settings_.color)); }

void LineTimer::ShowTaskbarButton() { window_->ShowTaskbarButton(settings_.taskbarButton == 1); }

void LineTimer::SetStart(const std::string& text) {
  settings_.start = FullStartText(text);
  UpdateTickInterval();
}

void LineTimer::SetPeriod(int32_t seconds) {
  settings_.period = seconds;
  settings_.endlessCount = 0;
  UpdateTickInterval();
}

void LineTimer::SetPeriodFromCommandLine(int32_t seconds) {
  SetPeriod(seconds);
  ShowSettings();
}

Extended LineTimer::StartMSecs() const {
  return static_cast<Extended>(startMSecs_.MSecs(settings_.start));
}

Extended LineTimer::PeriodMSecs() const {
  return static_cast<Extended>(static_cast<int64_t>(settings_.period) * 1000);
}

void LineTimer::SetTickInterval(Extended period, int32_t extent) {
  timer_.SetInterval(TickInterval(period, extent));
}

void LineTimer::UpdateTickInterval() {
  const int32_t extent = settings_.horizontal == 1 ? workArea_.Width() : workArea_.Height();
  SetTickInterval(PeriodMSecs(), extent);
}

// ---- modal work ----

void LineTimer::Paused(const std::function<void()>& work) {
  const bool wasEnabled = timer_.Enabled();
  timer_.SetEnabled(false);
  const auto resume = [&] {
    if (closed_) return;  // the timer stays off for good
    timer_.SetEnabled(wasEnabled);
    Tick();
  };
  try {
    work();
  } catch (...) {
    resume();
    throw;
  }
  resume();
}

void LineTimer::AbortIfClosed() const {
  if (closed_) throw QuietAbort();
}

std::string LineTimer::InputBox(const std::string& title, const std::string& prompt,
                                const std::string& defaultText) {
  ShowSettings();
  std::string answer = desktop_.InputBox(title, prompt, defaultText);
  AbortIfClosed();
  return answer;
}

void LineTimer::ShowMessage(const std::string& text) {
  ShowSettings();
  desktop_.ShowMessage(errors_.Title(), text);
  AbortIfClosed();
}

// ---- lifecycle ----

int64_t LineTimer::SampleClock() {
  now_ = clock_.Sample();
  return now_;
}

void LineTimer::RepairUnreadableStart() {
  try {
    (void)StartMSecs();
  } catch (const ConvertError&) {
    // Asking at every tick would bury the user in error boxes; a new period
    // from now is what a restart would give.
    SetStart(MSecsToDateTimeText(now_ - now_ % 1000));
  }
}

void LineTimer::OnCreate() {
  SampleClock();
  const std::string nowText = MSecsToDateTimeText(now_);
  if (settings_.continueAfterEnd == 1) {
    RepairUnreadableStart();
    if (static_cast<Extended>(now_) >= StartMSecs() + PeriodMSecs()) {
      if (settings_.endless == 1) {
        CatchUpStart();
      } else {
        SetStart(nowText);
      }
    }
  } else {
    SetStart(nowText);
  }
  if (settings_.endMessageOn == 1) settings_.endless = 0;
  ShowColor();
  settings_.start = FullStartText(settings_.start);
  settings_.endlessCount = 0;
  UpdateTickInterval();
  ShowSettings();
}

void LineTimer::OnFirstActivation() {
  // Closing a prompt hands the focus back to the line; only the first
  // activation is the window's own.
  if (activated_) return;
  activated_ = true;
  Tick();
  if (closed_) return;  // the period was over at the first tick
  ShowTaskbarButton();
}

void LineTimer::OnMouseDown(port::MouseButton button) {
  Paused([this, button] {
    if (button != port::MouseButton::Left) return;
    window_->DragWithLeftButton();
    AbortIfClosed();
    const port::Bounds dropped = window_->GetBounds();
    settings_.top = dropped.top;
    settings_.left = dropped.left;
  });
}

void LineTimer::CloseOnce() {
  if (closed_) return;
  closed_ = true;
  timer_.SetEnabled(false);
  StopToolTipRefresh();
  settingsFile_.Save(settings_);
}

// ---- the tooltip ----

void LineTimer::ShowTimeLeft() {
  SampleClock();
  RepairUnreadableStart();
  const TimeLeft left = DescribeTimeLeft({.now = now_,
                                          .start = StartMSecs(),
                                          .period = PeriodMSecs(),
                                          .endless = settings_.endless,
                                          .endlessCount = settings_.endlessCount});
  // Armed first: the window may find the tooltip gone and report it hidden
  // from inside SetToolTipText, which disarms the refresh again.
  toolTipTimer_->Arm(left.changesInMs);
  window_->SetToolTipText(left.text);
}

void LineTimer::StopToolTipRefresh() {
  if (!toolTipShown_) return;
  toolTipShown_ = false;
  toolTipTimer_->Disarm();
}

// ---- the tick ----

void LineTimer::Tick() {
  if (closed_) return;
  SampleClock();
  RepairUnreadableStart();
  const Extended start = StartMSecs();
  const Extended period = PeriodMSecs();
  // One reading of the work area serves the whole tick, so the length and
  // the place of the line cannot come from two different work areas.
  const WorkArea::Reading reading = workArea_.Read();
  const port::Rect& area = reading.rect;
  LineSettings line{settings_.horizontal, settings_.direction, settings_.top,
                    settings_.height,     settings_.left,      settings_.width};
  // Standing in for a display that is away, the primary one shows the line
  // even where its place was off the primary; the stored place is kept for
  // the display's return.
  if (reading.fellBack) line = KeptOnWorkArea(line, area);
  const int32_t extent = line.horizontal == 1 ? WrappingSub(area.right, area.left)
                                              : WrappingSub(area.bottom, area.top);

  if (!(period > 0) || extent <= 0) {
    // Without a period there is nothing to count down: the line stands at
    // full length. Without a work area there is nowhere to draw; the end of
    // the period is judged once one is back. Either way nothing moves, so
    // the tick slows down until it does.
    window_->SetBounds(LinePlacement(line, area, period > 0 ? 0 : extent));
    SetTickInterval(period, extent);
    idle_ = true;
    return;
  }
  // The line moved to another display (the chosen one went away or came
  // back): the interval follows its extent.
  if (idle_ || reading.fellBack != fellBack_) {
    idle_ = false;
    fellBack_ = reading.fellBack;
    UpdateTickInterval();
  }

  const Extended elapsed = static_cast<Extended>(now_) - start;
  const int64_t length = LineLength(elapsed, period, extent);
  window_->SetBounds(LinePlacement(line, area, length));
  if (length > 0) return;

  if (settings_.endless == 1) {
    const Extended periods = Int(elapsed / period);
    SetStart(MSecsToDateTimeText(Round(period * periods + start)));
    settings_.endlessCount = WrappingAdd(settings_.endlessCount, Low32(Trunc(periods)));
  } else if (settings_.endMessageOn == 1) {
    timer_.SetEnabled(false);
    ShowMessage(settings_.endMessage);
    Close();
  } else {
    Close();
  }
}

void LineTimer::CatchUpStart() {
  const Extended period = PeriodMSecs();
  if (!(period > 0)) return;  // nothing to catch up by
  const Extended start = StartMSecs();
  const Extended periods = Int((static_cast<Extended>(now_) - start) / period);
  SetStart(MSecsToDateTimeText(Round(periods * period + start)));
}
