#include "line/LineTimer.h"

#include <optional>

#include "line/TimeLeft.h"
#include "text/Texts.h"

namespace morvane {

namespace {
// The timer's interval until the settings set the real one.
constexpr int32_t FirstTickInterval = 100;
}  // namespace

LineTimer::LineTimer(port::Desktop& desktop, ErrorHandler& errors, SettingsFile& settingsFile,
                     std::string launchTime, std::string timerName)
    : desktop_(desktop),
      errors_(errors),
      settingsFile_(settingsFile),
      launchTime_(std::move(launchTime)),
      model_(settingsFile.Load(), [this] { periodTick_.UpdateInterval(); }),
      workArea_(desktop, model_.Values().display),
      timer_(desktop.CreateTimer(*this), FirstTickInterval),
      window_(desktop.CreateLineWindow(*this, errors.Title())),
      tray_(*window_, std::move(timerName)),
      toolTip_(desktop, *window_, [this] { Serve([this] { ShowTimeLeft(); }); }),
      // Serving the event refreshes the stream.
      stream_(desktop, settingsFile.Section(), [this] { Serve([] {}); }),
      view_(*window_, model_.Values(), launchTime_),
      periodTick_(clock_, model_, workArea_, timer_, *window_, tray_),
      boxes_(desktop, model_, view_, state_, errors.Title()),
      tick_(desktop, model_, periodTick_, timer_, boxes_, *window_, state_, errors.Title()),
      pause_(timer_, tick_, state_),
      startDialog_(desktop, clock_, errors, state_, model_),
      commands_({.desktop = desktop,
                 .clock = clock_,
                 .state = state_,
                 .model = model_,
                 .boxes = boxes_,
                 .pause = pause_,
                 .view = view_,
                 .workArea = workArea_,
                 .startDialog = startDialog_,
                 .settingsFile = settingsFile,
                 .launchTime = launchTime_}) {}

LineTimer::~LineTimer() = default;

void LineTimer::Show() {
  // A one-pixel window until the first tick places the line, so that the
  // window is never seen at a size of its own.
  window_->SetBounds({1, 1, 1, 1});
  window_->Show();
}

// ---- events from the desktop ----

void LineTimer::Serve(const std::function<void()>& handler) {
  if (state_.closed) return;
  ++serving_;  // the error handler lets nothing escape
  errors_.Run([&] {
    try {
      handler();
    } catch (...) {
      if (!state_.closed) ShowSettings();
      RefreshStream();
      throw;
    }
    if (!state_.closed) ShowSettings();
    RefreshStream();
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
  Serve([this, actionIndex] { Follow(commands_.Run(static_cast<Command>(actionIndex))); });
}

void LineTimer::ChoiceTriggered(int actionIndex, int choiceIndex) {
  if (actionIndex != static_cast<int>(Command::ChooseDisplay) || BoxOpen()) return;
  Serve([this, choiceIndex] { Follow(commands_.Displays().ChooseListed(choiceIndex)); });
}

bool LineTimer::MenuOpening() {
  if (BoxOpen() || state_.closed) return false;
  Serve([this] {
    view_.SetTrayAvailable(desktop_.TrayAvailable());
    commands_.Displays().ListDisplays();
  });
  return !state_.closed;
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
  Serve([this] { tick_.Run(); });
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

// ---- what follows from the settings and the commands ----

void LineTimer::Follow(FollowUp followUp) {
  switch (followUp) {
    case FollowUp::Nothing: break;
    case FollowUp::Tick: tick_.Run(); break;
    case FollowUp::Close: window_->Close(); break;
  }
}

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
  tick_.Run();
  if (state_.closed) return;  // the period was over at the first tick
  view_.ShowTaskbarButton(model_.Values());
  view_.ShowClickThrough(model_.Values());
}

void LineTimer::OnMouseDown(port::MouseButton button) {
  pause_.Paused([this, button] {
    if (button != port::MouseButton::Left) return;
    window_->DragWithLeftButton();
    boxes_.AbortIfClosed();
    const port::Bounds dropped = window_->GetBounds();
    model_.SetPlace(dropped.top, dropped.left);
  });
}

void LineTimer::CloseOnce() {
  if (state_.closed) return;
  // The followers hear how the line ended, then the end.
  RefreshStream();
  stream_.End();
  state_.closed = true;
  timer_.SetTicking(false);
  toolTip_.Stop();
  settingsFile_.Save(model_.Values());
}

// ---- the tooltip ----

void LineTimer::ShowTimeLeft() {
  toolTip_.Show(DescribeTimeLeft(model_.ReadingAt(clock_.Sample())));
}

void LineTimer::RefreshStream() {
  if (state_.closed || !stream_.Followed()) return;
  stream_.Refresh(model_.ReadingAt(clock_.Sample()));
}

// ---- commands from other processes ----

RemoteReply LineTimer::RunRemote(const RemoteRequest& request) {
  if (state_.closed) return {RemoteNoRunningCopy, texts::commandLine::LineClosing};
  // The status changes nothing, so a box need not hold it up.
  if (BoxOpen() && request.verb != RemoteVerb::Status)
    return {RemoteBoxOpen, texts::commandLine::BoxOpen};
  RemoteReply reply{1, texts::commandLine::CommandFailed};
  Serve([&] {
    RemoteOutcome outcome = commands_.RunRemote(request);
    // Set last: a follow-up that fails leaves the failure's reply.
    Follow(outcome.followUp);
    reply = {RemoteDone, std::move(outcome.printed)};
  });
  return reply;
}

RemoteReply LineTimer::AddFollower(const RemoteRequest& request,
                                   std::unique_ptr<port::RemoteFollower> follower) {
  if (state_.closed) return {RemoteNoRunningCopy, texts::commandLine::LineClosing};
  RemoteReply reply{1, texts::commandLine::CommandFailed};
  std::optional<TimeLeftReading> reading;
  // The status changes nothing, so a box need not hold it up.
  Serve([&] {
    reading = model_.ReadingAt(clock_.Sample());
    reply = {RemoteDone, stream_.Line(*reading, request.json)};
  });
  // Added once served: the refresh that ends the event reads the clock
  // again, and a second begun meanwhile must not reach the follower before
  // its answer has gone.
  if (reading && !state_.closed) stream_.Add(std::move(follower), request.json, *reading);
  return reply;
}

}  // namespace morvane
