#include "line/LineTimer.h"

#include "line/LineGeometry.h"
#include "line/TimeLeft.h"
#include "time/Int32.h"
#include "time/MSecs.h"

namespace {
// The timer's interval until the settings set the real one.
constexpr int32_t FirstTickInterval = 100;
}  // namespace

LineTimer::LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
                     std::string launchTime)
    : desktop_(desktop),
      errors_(errors),
      settingsFile_(settingsFile),
      launchTime_(std::move(launchTime)),
      model_(settingsFile.Load(), [this] { UpdateTickInterval(); }),
      workArea_(desktop, model_.Values().display),
      timer_(desktop.CreateTimer(*this), FirstTickInterval),
      window_(desktop.CreateLineWindow(*this, errors.Title())),
      tray_(*window_),
      toolTip_(desktop, *window_, [this] { Serve([this] { ShowTimeLeft(); }); }),
      view_(*window_, model_.Values(), launchTime_),
      modal_(desktop, timer_, *this, errors.Title()),
      startDialog_(desktop, clock_, errors, *this, model_),
      commands_({.desktop = desktop,
                 .clock = clock_,
                 .line = *this,
                 .model = model_,
                 .modal = modal_,
                 .view = view_,
                 .workArea = workArea_,
                 .startDialog = startDialog_,
                 .settingsFile = settingsFile,
                 .launchTime = launchTime_}) {}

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
  Serve([this, actionIndex] { commands_.Run(static_cast<Command>(actionIndex)); });
}

void LineTimer::ChoiceTriggered(int actionIndex, int choiceIndex) {
  if (actionIndex != static_cast<int>(Command::ChooseDisplay)) return;
  Serve([this, choiceIndex] { commands_.Displays().ChooseListed(choiceIndex); });
}

void LineTimer::MenuOpening() {
  Serve([this] {
    view_.SetTrayAvailable(desktop_.TrayAvailable());
    commands_.Displays().ListDisplays();
  });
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
  Serve([this] { settingsFile_.Save(model_.Values()); });
}

void LineTimer::ToolTipShown() {
  Serve([this] { ShowTimeLeft(); });
}

void LineTimer::ToolTipHidden() {
  Serve([this] { toolTip_.Stop(); });
}

// ---- what follows from the settings ----

void LineTimer::ShowSettings() { view_.ShowMenu(model_.Values()); }

void LineTimer::SetPeriodFromCommandLine(int32_t seconds) {
  model_.SetPeriod(seconds);
  ShowSettings();
}

void LineTimer::SetTickInterval(long double period, int32_t extent) {
  timer_.SetInterval(TickInterval(period, extent));
}

void LineTimer::UpdateTickInterval() {
  const int32_t extent = model_.Values().horizontal ? workArea_.Width() : workArea_.Height();
  SetTickInterval(model_.PeriodMSecs(), extent);
}

// ---- lifecycle ----

int64_t LineTimer::SampleClock() {
  now_ = clock_.Sample();
  return now_;
}

void LineTimer::Launch() {
  model_.Launch(SampleClock());
  const bool trayAvailable = desktop_.TrayAvailable();
  view_.SetTrayAvailable(trayAvailable);
  model_.KeepReachable(trayAvailable);
  view_.ShowColor(model_.Values());
  ShowSettings();
}

void LineTimer::OnFirstActivation() {
  // Closing a prompt hands the focus back to the line; only the first
  // activation is the window's own.
  if (activated_) return;
  activated_ = true;
  Tick();
  if (closed_) return;  // the period was over at the first tick
  view_.ShowTaskbarButton(model_.Values());
  view_.ShowClickThrough(model_.Values());
}

void LineTimer::OnMouseDown(port::MouseButton button) {
  modal_.Paused([this, button] {
    if (button != port::MouseButton::Left) return;
    window_->DragWithLeftButton();
    modal_.AbortIfClosed();
    const port::Bounds dropped = window_->GetBounds();
    model_.SetPlace(dropped.top, dropped.left);
  });
}

void LineTimer::CloseOnce() {
  if (closed_) return;
  closed_ = true;
  timer_.SetEnabled(false);
  toolTip_.Stop();
  settingsFile_.Save(model_.Values());
}

// ---- the tooltip ----

TimeLeftReading LineTimer::ReadTimeLeft() {
  SampleClock();
  model_.RepairUnreadableStart(now_);
  const Settings& s = model_.Values();
  return {.now = now_,
          .start = model_.StartMSecs(),
          .period = model_.PeriodMSecs(),
          .endless = s.endless,
          .endlessCount = s.endlessCount};
}

void LineTimer::ShowTimeLeft() { toolTip_.Show(DescribeTimeLeft(ReadTimeLeft())); }

// ---- commands from other processes ----

RemoteReply LineTimer::RunRemote(const RemoteRequest& request) {
  if (closed_) return {RemoteNoRunningCopy, "the line is closing"};
  RemoteReply reply{1, "the command failed; the line shows why"};
  Serve([&] {
    std::string output;
    switch (request.verb) {
      case RemoteVerb::Restart: commands_.Run(Command::Restart); break;
      case RemoteVerb::Period: commands_.Run(Command::AskPeriodAndRestart, request.period); break;
      case RemoteVerb::Hourly: commands_.Run(Command::HourlyPreset); break;
      case RemoteVerb::Endless:
        // "on" and "off" say the state wanted; the menu's entry switches.
        if (model_.Values().endless != request.endlessOn) commands_.Run(Command::ToggleEndless);
        break;
      case RemoteVerb::End: commands_.Run(Command::EndTimer); break;
      case RemoteVerb::Quit: commands_.Run(Command::Exit); break;
      case RemoteVerb::Status: {
        const TimeLeftReading reading = ReadTimeLeft();
        output = request.json ? StatusJson(reading) : StatusText(reading);
        break;
      }
    }
    reply = {RemoteDone, std::move(output)};
  });
  return reply;
}

// ---- the tick ----

void LineTimer::Tick() {
  if (closed_) return;
  SampleClock();
  model_.RepairUnreadableStart(now_);
  const long double start = model_.StartMSecs();
  const long double period = model_.PeriodMSecs();
  const Settings& s = model_.Values();
  // One reading of the work area serves the whole tick, so the length and
  // the place of the line cannot come from two different work areas.
  const WorkArea::Reading reading = workArea_.Read();
  const port::Rect& area = reading.rect;
  LineSettings line{s.horizontal, s.direction, s.top, s.height, s.left, s.width};
  // Standing in for a display that is away, the primary one shows the line
  // even where its place was off the primary; the stored place is kept for
  // the display's return.
  if (reading.fellBack) line = KeptOnWorkArea(line, area);
  const int32_t extent =
      line.horizontal ? WrappingSub(area.right, area.left) : WrappingSub(area.bottom, area.top);

  if (!(period > 0) || extent <= 0) {
    // Without a period there is nothing to count down: the line stands at
    // full length. Without a work area there is nowhere to draw; the end of
    // the period is judged once one is back. Either way nothing moves, so
    // the tick slows down until it does.
    window_->SetBounds(LinePlacement(line, area, period > 0 ? 0 : extent));
    ShowTray(start, period);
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

  const long double elapsed = static_cast<long double>(now_) - start;
  const int64_t length = LineLength(elapsed, period, extent);
  window_->SetBounds(LinePlacement(line, area, length));
  if (length > 0) {
    ShowTray(start, period);
    return;
  }

  if (s.endless) {
    model_.StartNextPeriod(now_);
    // The next period's pie, full again rather than one tick empty.
    ShowTray(model_.StartMSecs(), period);
    NoticeEnd();
  } else if (s.endMessageOn) {
    timer_.SetEnabled(false);
    NoticeEnd();
    modal_.ShowMessage(s.endMessage);
    Close();
  } else {
    NoticeEnd();
    Close();
  }
}

void LineTimer::ShowTray(long double start, long double period) {
  const Settings& s = model_.Values();
  // Without a period nothing runs down: the pie stays full.
  const long double left = period > 0 ? 1 - (static_cast<long double>(now_) - start) / period : 1;
  tray_.Show(s, left, now_, [&] {
    return DescribeTimeLeft({.now = now_,
                             .start = start,
                             .period = period,
                             .endless = s.endless,
                             .endlessCount = s.endlessCount})
        .text;
  });
}

void LineTimer::NoticeEnd() {
  const Settings& s = model_.Values();
  if (!s.endNotice) return;
  desktop_.Notify(errors_.Title(),
                  s.endless ? "期間が終わりました（完了 " + std::to_string(s.endlessCount) + " 回）"
                            : s.endMessage);
}
