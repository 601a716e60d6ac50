#include "line/LineTimer.h"

#include "line/TimeLeft.h"
#include "text/Texts.h"

namespace {
// The timer's interval until the settings set the real one.
constexpr int32_t FirstTickInterval = 100;

// The desktop notification of a period that ran out.
std::string EndNoticeText(const Settings& s) {
  return s.endless ? texts::box::EndlessPeriodOver(s.endlessCount) : s.endMessage;
}
}  // namespace

LineTimer::LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
                     std::string launchTime)
    : desktop_(desktop),
      errors_(errors),
      settingsFile_(settingsFile),
      launchTime_(std::move(launchTime)),
      model_(settingsFile.Load(), [this] { tick_.UpdateInterval(); }),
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
                 .launchTime = launchTime_}),
      tick_(clock_, model_, workArea_, timer_, *window_, tray_) {}

LineTimer::~LineTimer() = default;

void LineTimer::Show() {
  // A one-pixel window until the first tick places the line, so that the
  // window is never seen at a size of its own.
  window_->SetBounds({1, 1, 1, 1});
  window_->Show();
}

void LineTimer::Close() { window_->Close(); }

// ---- events from the desktop ----

void LineTimer::Serve(const std::function<void()>& handler) {
  if (closed_) return;
  ++serving_;  // the error handler lets nothing escape
  errors_.Run([&] {
    try {
      handler();
    } catch (...) {
      if (!closed_) ShowSettings();
      throw;
    }
    if (!closed_) ShowSettings();
  });
  --serving_;
}

void LineTimer::Activated() {
  Serve([this] { OnFirstActivation(); });
}

void LineTimer::MousePressed(port::MouseButton button) {
  if (BoxOpen()) return;
  Serve([this, button] { OnMouseDown(button); });
}

void LineTimer::ActionTriggered(int actionIndex) {
  if (actionIndex < 0 || actionIndex >= CommandCount || BoxOpen()) return;
  Serve([this, actionIndex] { commands_.Run(static_cast<Command>(actionIndex)); });
}

void LineTimer::ChoiceTriggered(int actionIndex, int choiceIndex) {
  if (actionIndex != static_cast<int>(Command::ChooseDisplay) || BoxOpen()) return;
  Serve([this, choiceIndex] { commands_.Displays().ChooseListed(choiceIndex); });
}

bool LineTimer::MenuOpening() {
  if (BoxOpen() || closed_) return false;
  Serve([this] {
    view_.SetTrayAvailable(desktop_.TrayAvailable());
    commands_.Displays().ListDisplays();
  });
  return !closed_;
}

void LineTimer::TrayDocked() {
  Serve([this] {
    view_.SetTrayAvailable(desktop_.TrayAvailable());
    if (activated_) view_.ShowClickThrough(model_.Values());
  });
}

void LineTimer::TimerFired() {
  // A timer event queued before the timer was stopped still arrives (Win32
  // keeps a posted WM_TIMER after KillTimer); a paused line must not tick.
  if (!timer_.Ticking()) return;
  Serve([this] { Tick(); });
}

void LineTimer::CloseRequested() {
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

// ---- lifecycle ----

void LineTimer::Launch() {
  model_.Launch(clock_.Sample());
  // Without a tray yet the line takes clicks, and the stored click-through
  // waits for one (TrayDocked).
  view_.SetTrayAvailable(desktop_.TrayAvailable());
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
  timer_.SetTicking(false);
  toolTip_.Stop();
  settingsFile_.Save(model_.Values());
}

// ---- the tooltip ----

void LineTimer::ShowTimeLeft() {
  toolTip_.Show(DescribeTimeLeft(model_.ReadingAt(clock_.Sample())));
}

// ---- commands from other processes ----

RemoteReply LineTimer::RunRemote(const RemoteRequest& request) {
  if (closed_) return {RemoteNoRunningCopy, texts::commandLine::LineClosing};
  // The status changes nothing, so a box need not hold it up.
  if (BoxOpen() && request.verb != RemoteVerb::Status)
    return {RemoteBoxOpen, texts::commandLine::BoxOpen};
  RemoteReply reply{1, texts::commandLine::CommandFailed};
  Serve([&] { reply = {RemoteDone, commands_.RunRemote(request)}; });
  return reply;
}

// ---- the tick ----

void LineTimer::Tick() {
  if (closed_) return;
  const PeriodTick::Result result = tick_.Run();
  if (result.outcome == PeriodTick::Outcome::Running) return;
  const Settings& s = model_.Values();
  if (s.endNotice && result.ranOutWhileWatched) {
    desktop_.Notify(errors_.Title(), EndNoticeText(s));
  }
  if (result.outcome == PeriodTick::Outcome::NextPeriod) return;
  if (s.endMessageOn) {
    timer_.SetTicking(false);
    modal_.ShowMessage(s.endMessage);
  }
  Close();
}
