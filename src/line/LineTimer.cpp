#include "line/LineTimer.h"

#include "line/LineGeometry.h"
#include "line/WorkArea.h"
#include "app/ErrorHandler.h"
#include "line/Color.h"
#include "text/Exception.h"
#include "time/Int32.h"
#include "time/MSecs.h"
#include "line/BoundSettings.h"

LineTimer* Form0 = nullptr;
int64_t NowMSecs = 0;
port::LocalDateTime LaunchDateTime;

namespace {
// The timer's interval until the settings set the real one.
constexpr int32_t DesignTimerInterval = 100;
}  // namespace

LineTimer::LineTimer(port::Desktop& desktop)
    : Timer1(desktop.CreateTimer(*this), DesignTimerInterval),
      FDesktop(desktop),
      FWindow(desktop.CreateLineWindow(*this)) {
  for (const CommandSpec& definition : CommandTable) {
    FActions[static_cast<std::size_t>(definition.command)] =
        std::make_unique<Action>(*FWindow,
                                  port::ActionSpec{definition.caption, definition.shortcutKey});
  }
  FWindow->SetPopupMenu(PopupMenuEntries());
}

LineTimer::~LineTimer() = default;

void LineTimer::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  FWindow->SetBounds({left, top, width, height});
}

void LineTimer::SetColor(int32_t color) {
  FColor = color;
  FWindow->SetColor(ColorToBgr(color));
}

void LineTimer::Show() { FWindow->Show(); }

void LineTimer::Close() { FWindow->Close(); }

// ---- events from the desktop ----

void LineTimer::Serve(const std::function<void()>& handler) {
  if (FClosed) return;
  Application->HandleEvent(handler);
}

void LineTimer::Activated() {
  Serve([this] { FormActivate(); });
}

void LineTimer::MousePressed(port::MouseButton button) {
  Serve([this, button] { FormMouseDown(button); });
}

void LineTimer::ActionTriggered(int actionIndex) {
  if (actionIndex < 0 || actionIndex >= CommandCount) return;
  Serve([this, actionIndex] { RunCommand(static_cast<Command>(actionIndex)); });
}

void LineTimer::TimerFired() {
  // A timer event queued before the timer was stopped still arrives (Win32
  // keeps a posted WM_TIMER after KillTimer); a paused line must not tick.
  if (!Timer1.Enabled()) return;
  Serve([this] { Timer1Timer(); });
}

void LineTimer::CloseQuery() {
  Serve([this] { FormCloseQuery(); });
}

void LineTimer::SessionEnding() {
  // The session may still be cancelled and the line go on, so the settings
  // stay; only their file is brought up to date now.
  Serve([] { Param->SaveToIni(); });
}

void LineTimer::RunCommand(Command command) {
  switch (command) {
    case Command::Start: StartExecute(); break;
    case Command::ExecTimeToStart: ExecTimeToStartExecute(); break;
    case Command::ReTimer: ReTimerExecute(); break;
    case Command::TimeAndStart: TimeAndStartExecute(); break;
    case Command::ReStart: ReStartExecute(); break;
    case Command::Default: DefaultExecute(); break;
    case Command::EndlessTrue: EndlessTrueExecute(); break;
    case Command::HorizontalTrue: HorizontalTrueExecute(); break;
    case Command::VectorTrue: VectorTrueExecute(); break;
    case Command::DialogMessageTrue: DialogMessageTrueExecute(); break;
    case Command::IconVisible: IconVisibleExecute(); break;
    case Command::ColorSetting: ColorSettingExecute(); break;
    case Command::Thickness: ThicknessExecute(); break;
    case Command::ContinueTrue: ContinueTrueExecute(); break;
    case Command::Help: HelpExecute(); break;
    case Command::Version: VersionExecute(); break;
    case Command::TimerEnd: TimerEndExecute(); break;
    case Command::Exit: ExitExecute(); break;
  }
}

// ---- modal work ----

void LineTimer::Paused(const std::function<void()>& work) {
  const bool wasEnabled = Timer1.Enabled();
  Timer1.SetEnabled(false);
  const auto resume = [&] {
    if (FClosed) return;  // the timer stays off for good
    Timer1.SetEnabled(wasEnabled);
    TimerAction();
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
  if (FClosed) throw QuietAbort();
}

std::string LineTimer::InputBox(const std::string& title, const std::string& prompt,
                             const std::string& defaultText) {
  std::string answer = FDesktop.InputBox(title, prompt, defaultText);
  AbortIfClosed();
  return answer;
}

void LineTimer::ShowMessage(const std::string& text) {
  FDesktop.ShowMessage(Application->Title(), text);
  AbortIfClosed();
}

// ---- lifecycle ----

int64_t LineTimer::SampleClock() {
  NowMSecs = ClockSample(FDesktop);
  return NowMSecs;
}

Extended LineTimer::ReadableStartMSecs() {
  try {
    return Param->StartMSecs();
  } catch (const ConvertError&) {
    // Only a hand-edited file holds such a start. Asking at every tick would
    // bury the user in error boxes; a new period from now is what a restart
    // would give.
    const int64_t now = NowMSecs - NowMSecs % 1000;
    Param->SetStart(MSecsToDateTimeText(now));
    return static_cast<Extended>(now);
  }
}

void LineTimer::FormCreate() {
  SampleClock();
  const std::string nowText = MSecsToDateTimeText(NowMSecs);
  if (Param->GetContinueTrue() == 1) {
    const Extended start = ReadableStartMSecs();
    if (static_cast<Extended>(NowMSecs) >= start + Param->PeriodMSecs()) {
      if (Param->GetEndlessTrue() == 1) {
        StartReSetting();
      } else {
        Param->SetStart(nowText);
      }
    }
  } else {
    Param->SetStart(nowText);
  }
  if (Param->GetDialogMessageTrue() == 1) Param->SetEndlessTrue(0);
  SetColor(Param->GetColor());
  Param->ApplyAll();
}

void LineTimer::FormActivate() {
  // Closing a prompt hands the focus back to the line; only the first
  // activation is the window's own.
  if (FActivated) return;
  FActivated = true;
  TimerAction();
  if (FClosed) return;  // the period was over at the first tick
  ShowTaskbarIcon(Param->GetIconTrue());
  ActionFor(Command::IconVisible).SetChecked(Param->GetIconTrue() == 1);
}

void LineTimer::FormMouseDown(port::MouseButton button) {
  Paused([this, button] {
    if (button != port::MouseButton::Left) return;
    FWindow->DragWithLeftButton();
    AbortIfClosed();
    const port::Bounds dropped = FWindow->GetBounds();
    Param->SetTop(dropped.top);
    Param->SetLeft(dropped.left);
  });
}

void LineTimer::FormCloseQuery() {
  if (FClosed) return;
  FClosed = true;
  Timer1.SetEnabled(false);
  delete Monitor;
  Monitor = nullptr;
  // Released even when the save fails; the error then reaches the error box.
  std::unique_ptr<BoundSettings> settings(Param);
  Param = nullptr;
  settings->SaveToIni();
}

void LineTimer::ShowTaskbarIcon(Flag flag) { FWindow->ShowTaskbarButton(flag == 1); }

// ---- the tick ----

void LineTimer::TimerAction() {
  if (FClosed) return;
  SampleClock();
  const Extended start = ReadableStartMSecs();
  const Extended period = Param->PeriodMSecs();
  const LineSettings line{Param->GetHorizontalTrue(), Param->GetVectorTrue(),
                          Param->GetTop(),            Param->GetHeight(),
                          Param->GetLeft(),           Param->GetWidth()};
  // One reading of the work area serves the whole tick, so the length and
  // the place of the line cannot come from two different work areas.
  const port::Rect workArea{Monitor->WorkAreaLeft(), Monitor->WorkAreaTop(),
                            Monitor->WorkAreaRight(), Monitor->WorkAreaBottom()};
  const int32_t extent = line.horizontal == 1 ? WrappingSub(workArea.right, workArea.left)
                                              : WrappingSub(workArea.bottom, workArea.top);

  if (!(period > 0) || extent <= 0) {
    // Without a period there is nothing to count down: the line stands at
    // full length. Without a work area there is nowhere to draw; the end of
    // the period is judged once one is back. Either way nothing moves, so
    // the tick slows down until it does.
    const port::Bounds b = LinePlacement(line, workArea, period > 0 ? 0 : extent);
    SetBounds(b.left, b.top, b.width, b.height);
    Timer1.SetInterval(IdleTickInterval);
    FIdle = true;
    return;
  }
  if (FIdle) {
    FIdle = false;
    Param->UpdateTimerInterval();
  }

  const Extended elapsed = static_cast<Extended>(NowMSecs) - start;
  const int64_t length = LineLength(elapsed, period, extent);
  const port::Bounds b = LinePlacement(line, workArea, length);
  SetBounds(b.left, b.top, b.width, b.height);
  if (length > 0) return;

  if (Param->GetEndlessTrue() == 1) {
    const Extended periods = Int(elapsed / period);
    Param->SetStart(MSecsToDateTimeText(Round(period * periods + start)));
    Param->SetEndlessCounter(WrappingAdd(Param->GetEndlessCounter(), Low32(Trunc(periods))));
  } else if (Param->GetDialogMessageTrue() == 1) {
    Timer1.SetEnabled(false);
    ShowMessage(Param->GetDialogMessage());
    Close();
  } else {
    Close();
  }
}

void LineTimer::StartReSetting() {
  const Extended period = Param->PeriodMSecs();
  if (!(period > 0)) return;  // nothing to catch up by
  const Extended start = Param->StartMSecs();
  const Extended periods = Int((static_cast<Extended>(NowMSecs) - start) / period);
  Param->SetStart(MSecsToDateTimeText(Round(periods * period + start)));
}
