/*
 * Implements the scripted desktop's recording windows and the actions of a person at it. Each
 * Create call keeps a shared scripted object in the desktop and hands the program a thin handle
 * that forwards every call to it. A test's script then drives the program through the desktop:
 * shortcuts, menu choices, drags and clicks each reach the program as calls on the events
 * interface the program gave when it made its window. RunMessageLoop runs that script once and
 * closes the line if the script left it open, which ends the program's run.
 */
#include "ScriptedDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "time/MSecs.h"

namespace morvane {

namespace {

// The program owns its windows through the port; the desktop keeps the real
// ones so that tests can still read them once the program has ended.
class TimerHandle : public port::TimerDriver {
 public:
  explicit TimerHandle(std::shared_ptr<ScriptedTimer> t) : t_(std::move(t)) {}
  // Dropping the handle disarms the timer, so ArmedTimers counts only timers the program still
  // holds armed, even though the desktop keeps every timer.
  ~TimerHandle() override { t_->Disarm(); }
  void Arm(int32_t intervalMSecs) override { t_->Arm(intervalMSecs); }
  void Disarm() override { t_->Disarm(); }

 private:
  std::shared_ptr<ScriptedTimer> t_;
};

class LineWindowHandle : public port::LineWindow {
 public:
  explicit LineWindowHandle(std::shared_ptr<ScriptedLineWindow> w) : w_(std::move(w)) {}
  void SetBounds(const port::Bounds& b) override { w_->SetBounds(b); }
  port::Bounds GetBounds() const override { return w_->GetBounds(); }
  void SetColor(uint32_t c) override { w_->SetColor(c); }
  void Show() override { w_->Show(); }
  void Close() override { w_->Close(); }
  void DragWithLeftButton() override { w_->DragWithLeftButton(); }
  void ShowTaskbarButton(bool v) override { w_->ShowTaskbarButton(v); }
  void SetClickThrough(bool on) override { w_->SetClickThrough(on); }
  port::LineMenu& Menu() override { return w_->Menu(); }
  void SetToolTipText(const std::string& t) override { w_->SetToolTipText(t); }
  std::unique_ptr<port::TrayIcon> CreateTrayIcon() override { return w_->CreateTrayIcon(); }

 private:
  std::shared_ptr<ScriptedLineWindow> w_;
};

class TrayIconHandle : public port::TrayIcon {
 public:
  explicit TrayIconHandle(std::shared_ptr<ScriptedTrayIcon> t) : t_(std::move(t)) {}
  int32_t PictureSize() override { return t_->PictureSize(); }
  void SetVisible(bool v) override { t_->SetVisible(v); }
  void SetPicture(const std::vector<uint32_t>& p, int32_t s) override { t_->SetPicture(p, s); }
  void SetToolTip(const std::string& t) override { t_->SetToolTip(t); }

 private:
  std::shared_ptr<ScriptedTrayIcon> t_;
};

class StartDialogHandle : public port::StartDialogWindow {
 public:
  explicit StartDialogHandle(std::shared_ptr<ScriptedStartDialog> d) : d_(std::move(d)) {}
  void SetDate(const port::CalendarDate& v) override { d_->SetDate(v); }
  port::CalendarDate GetDate() const override { return d_->GetDate(); }
  void SetTime(const port::TimeOfDay& v) override { d_->SetTime(v); }
  port::TimeOfDay GetTime() const override { return d_->GetTime(); }
  void ShowModal() override { d_->ShowModal(); }
  void EndModal() override { d_->EndModal(); }

 private:
  std::shared_ptr<ScriptedStartDialog> d_;
};

}  // namespace

void ScriptedTimer::Arm(int32_t intervalMSecs) {
  // A zero interval records a test failure but still arms the timer, so the test goes on.
  EXPECT_GE(intervalMSecs, 1) << "a timer armed with no interval would spin";
  armed_ = true;
  interval_ = intervalMSecs;
  ++armCount_;
}

void ScriptedLineWindow::SetBounds(const port::Bounds& bounds) {
  EXPECT_FALSE(closed_) << "the line was placed after it closed";
  // Only a change of bounds counts as a move: placing the window twice at the same bounds gives
  // two placements and one move at most.
  if (bounds != bounds_) ++moves_;
  bounds_ = bounds;
  ++placements_;
}

// Each call reports CloseRequested again, even on a window already closed, so CloseRequests counts
// repeated requests.
void ScriptedLineWindow::Close() {
  closed_ = true;
  ++closeRequests_;
  events_.CloseRequested();
}

void ScriptedLineWindow::DragWithLeftButton() {
  // onDrag runs while the button is held, before the window reaches its drop point.
  if (desktop_.onDrag) desktop_.onDrag();
  // The drop point is used once, and it changes the bounds directly, so a drag adds to neither
  // Placements nor Moves.
  if (!dropAt_) return;  // pressed and released without moving
  bounds_.left = dropAt_->first;
  bounds_.top = dropAt_->second;
  dropAt_.reset();
}

void ScriptedLineWindow::Hover() {
  // The tooltip is marked visible before the event, so a text the program sets from inside
  // ToolTipShown meets the expectation in SetToolTipText.
  toolTipVisible_ = true;
  events_.ToolTipShown();
}

void ScriptedLineWindow::Leave() {
  toolTipVisible_ = false;
  events_.ToolTipHidden();
}

void ScriptedLineWindow::SetToolTipText(const std::string& text) {
  ++otherCalls_;
  // The text is still stored when the expectation fails.
  EXPECT_TRUE(toolTipVisible_) << "tooltip text \"" << text << "\" set with no tooltip shown";
  toolTipText_ = text;
  ++toolTipTexts_;
}

int ScriptedLineWindow::AddAction(const port::ActionSpec& definition) {
  ScriptedAction& action = actions_.emplace_back();
  action.caption = definition.caption;
  action.shortcutKey = definition.shortcutKey;
  // The index is the action's position in actions_; PressShortcut, ActionAt and the menu entries
  // use the same index, and the first action is 0.
  return static_cast<int>(actions_.size()) - 1;
}

void ScriptedLineWindow::SetActionCaption(int actionIndex, const std::string& caption) {
  ++otherCalls_;
  // at() throws std::out_of_range for an index that AddAction never returned.
  actions_.at(static_cast<std::size_t>(actionIndex)).caption = caption;
}

void ScriptedLineWindow::SetActionChecked(int actionIndex, bool checked) {
  ++otherCalls_;
  actions_.at(static_cast<std::size_t>(actionIndex)).checked = checked;
}

void ScriptedTrayIcon::SetPicture(const std::vector<uint32_t>& pixels, int32_t size) {
  // The pixel count must be the size squared: a size of 24 needs 576 pixels.
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  pixels_ = pixels;
  pictureSize_ = size;
  ++pictures_;
}

std::unique_ptr<port::TrayIcon> ScriptedLineWindow::CreateTrayIcon() {
  // The new icon holds a reference to the desktop's trayPictureSize, so a test that changes that
  // field later changes what PictureSize answers.
  EXPECT_FALSE(trayMade_) << "a second tray icon";
  trayMade_ = true;
  return std::make_unique<TrayIconHandle>(desktop_.MakeTray());
}

void ScriptedLineWindow::SetActionEnabled(int actionIndex, bool enabled) {
  ++otherCalls_;
  actions_.at(static_cast<std::size_t>(actionIndex)).enabled = enabled;
}

void ScriptedLineWindow::SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                                          int checkedChoice) {
  ++otherCalls_;
  ScriptedAction& action = actions_.at(static_cast<std::size_t>(actionIndex));
  action.choices = choices;
  action.checkedChoice = checkedChoice;
}

void ScriptedStartDialog::ShowModal() {
  ++showings_;
  open_ = true;
  // The handler must end the dialog, through EndModal or a click that makes the program end it;
  // with no handler the dialog stays open and the expectation below fails.
  if (desktop_.onStartDialog) desktop_.onStartDialog(*this);
  EXPECT_FALSE(open_) << "the start dialog was left open";
  open_ = false;
}

void ScriptedDesktop::SetZoneOffset(int64_t msecs) {
  // UTC is local time minus the offset and must stay put, so local time moves by the difference:
  // going from 9 to 10 hours moves the clock one hour forward.
  nowMSecs_ += msecs - zoneOffset_;
  zoneOffset_ = msecs;
}

// One offset for all of time: a test moves the zone with SetZoneOffset.
int64_t ScriptedDesktop::ZoneOffsetMSecs(int64_t /*utcMSecs*/) {
  ++zoneLookups_;
  return zoneOffset_;
}

void ScriptedDesktop::PressShortcut(char key) {
  // Reaches the action directly, with no menu, so MenuOpening is not asked; the first action with
  // that key wins.
  const auto& actions = line_->Actions();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i].shortcutKey == key) {
      line_->Events().ActionTriggered(static_cast<int>(i));
      return;
    }
  }
  ADD_FAILURE() << "no command has the shortcut Ctrl+" << key;
}

port::Display& ScriptedDesktop::Primary() {
  // Any later display marked primary is ignored.
  const auto primary = std::find_if(displays.begin(), displays.end(),
                                    [](const port::Display& d) { return d.primary; });
  if (primary == displays.end()) throw std::logic_error("no primary display");
  return *primary;
}

port::Display ScriptedDesktop::Unplug(const std::string& name) {
  const auto found = std::find_if(displays.begin(), displays.end(),
                                  [&](const port::Display& d) { return d.name == name; });
  if (found == displays.end()) throw std::logic_error("no display " + name);
  port::Display gone = *found;
  displays.erase(found);
  return gone;
}

void ScriptedDesktop::MakePrimary(const std::string& name) {
  // Clears the flag on every other display; an unknown name leaves none primary, and Primary then
  // throws.
  for (port::Display& d : displays) d.primary = d.name == name;
}

bool ScriptedDesktop::RightClick() {
  // The press is reported before the menu is asked for, as on a desktop, so the program sees both.
  line_->Events().MousePressed(port::MouseButton::Right);
  return OpenMenu();
}

bool ScriptedDesktop::OpenMenu() {
  // When the program refuses the menu, the click counts as bringing its open box to the front.
  if (line_->Events().MenuOpening()) {
    ++menusOpened;
    return true;
  }
  ++boxesBroughtToFront;
  return false;
}

std::optional<int> ScriptedDesktop::OpenMenuAt(int position) {
  if (!RightClick()) {
    ADD_FAILURE() << "no menu opened: a box is open";
    return std::nullopt;
  }
  const auto& menu = line_->PopupMenu();
  // Positions are 1-based: a menu of 5 entries accepts 1 to 5.
  if (position < 1 || static_cast<std::size_t>(position) > menu.size()) {
    ADD_FAILURE() << "the menu has no entry " << position;
    return std::nullopt;
  }
  const port::MenuEntry& entry = menu[static_cast<std::size_t>(position) - 1];
  // A separator is still returned, empty, so the caller stops.
  if (!entry) ADD_FAILURE() << "menu entry " << position << " is a separator";
  return entry;
}

void ScriptedDesktop::ChooseMenuEntry(int position) {
  const std::optional<int> action = OpenMenuAt(position);
  if (!action) return;
  const ScriptedAction& chosen = line_->Actions().at(static_cast<std::size_t>(*action));
  // ASSERT ends this function on failure, so an entry with a submenu is never triggered.
  ASSERT_TRUE(chosen.choices.empty()) << "menu entry " << position << " opens a submenu";
  // A greyed entry closes the menu and runs nothing.
  if (chosen.enabled) line_->Events().ActionTriggered(*action);
}

void ScriptedDesktop::ChooseSubmenuEntry(int position, int choice) {
  const std::optional<int> action = OpenMenuAt(position);
  if (!action) return;
  const auto& choices = line_->Actions().at(static_cast<std::size_t>(*action)).choices;
  // The 1-based choice becomes 0-based for the event: choice 2 of entry 3 reports index 1.
  ASSERT_GE(choice, 1);
  ASSERT_LE(static_cast<std::size_t>(choice), choices.size()) << "menu entry " << position;
  line_->Events().ChoiceTriggered(*action, choice - 1);
}

void ScriptedDesktop::DragTo(int32_t left, int32_t top) {
  // The drop point is set before the press, so a drag the program starts inside MousePressed lands
  // there; if the program starts none, the point waits for the next drag.
  line_->DropAt(left, top);
  line_->Events().MousePressed(port::MouseButton::Left);
}

const ScriptedAction& ScriptedDesktop::ActionByKey(char key) const {
  for (const auto& action : line_->Actions()) {
    if (action.shortcutKey == key) return action;
  }
  // Throws rather than adding a failure, because a reference must be returned.
  throw std::logic_error(std::string("no command has the shortcut Ctrl+") + key);
}

const ScriptedAction& ScriptedDesktop::ActionAt(int actionIndex) const {
  return line_->Actions().at(static_cast<std::size_t>(actionIndex));
}

void ScriptedDesktop::ShowMessage(const std::string& title, const std::string& text) {
  messages.push_back({title, text});
  if (onMessage) onMessage();
}

void ScriptedDesktop::ShowError(const std::string& title, const std::string& text) {
  errors.push_back({title, text});
  if (onError) onError();
}

std::string ScriptedDesktop::InputBox(const std::string& title, const std::string& prompt,
                                      const std::string& defaultText) {
  inputCalls.push_back({title, prompt, defaultText});
  if (onInput) onInput();
  if (inputAnswers.empty()) {
    ADD_FAILURE() << "input box \"" << title << "\" opened with no answer queued";
    // Ends the command, so a prompt that keeps reopening cannot hang the test.
    throw std::runtime_error("no answer queued");
  }
  std::optional<std::string> answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer ? *answer : defaultText;
}

std::optional<uint32_t> ScriptedDesktop::ChooseColor(uint32_t initialBgr) {
  colorCalls.push_back(initialBgr);
  if (onColor) onColor();
  // An empty queue acts as Cancel without failing the test, unlike InputBox.
  if (colorAnswers.empty()) return std::nullopt;
  std::optional<uint32_t> answer = colorAnswers.front();
  colorAnswers.pop_front();
  return answer;
}

int ScriptedDesktop::ArmedTimers() const {
  // Counts over every timer the desktop ever made, including timers whose handles were dropped.
  return static_cast<int>(std::ranges::count_if(timers_, [](const auto& t) { return t->Armed(); }));
}

std::unique_ptr<port::TimerDriver> ScriptedDesktop::CreateTimer(port::TimerEvents& events) {
  timers_.push_back(std::make_shared<ScriptedTimer>(events));
  return std::make_unique<TimerHandle>(timers_.back());
}

std::unique_ptr<port::LineWindow> ScriptedDesktop::CreateLineWindow(port::LineWindowEvents& events,
                                                                    const std::string& title) {
  lineTitle = title;
  line_ = std::make_shared<ScriptedLineWindow>(*this, events);
  // Records how many timers exist now: with one timer made before the line, the tick is index 0,
  // the tooltip's timer 1 and the stream's timer 2.
  timersBeforeLine_ = timers_.size();
  return std::make_unique<LineWindowHandle>(line_);
}

std::unique_ptr<port::StartDialogWindow> ScriptedDesktop::CreateStartDialog(
    const port::StartDialogLayout& layout, port::StartDialogEvents& events) {
  // A later dialog replaces the earlier one, so StartDialog gives the latest.
  startDialog_ = std::make_shared<ScriptedStartDialog>(*this, layout, events);
  return std::make_unique<StartDialogHandle>(startDialog_);
}

void ScriptedDesktop::RunMessageLoop() {
  // Runs activation, the end-before-loop check, the script and the closing in that order, and
  // needs a line window made beforehand, since line_ is used without a check.
  if (activateOnShow && line_->Shown()) line_->Events().Activated();
  if (endsBeforeTheLoop) {
    EXPECT_TRUE(line_->Closed()) << "the line was expected to close before the loop";
  } else if (line_->Closed() && script) {
    ADD_FAILURE() << "the line closed before its script could run, so it checked nothing";
  }
  if (script && !line_->Closed()) script(*this);
  // Closing reports CloseRequested as the close box would, so the program ends its run the usual
  // way.
  if (!line_->Closed()) line_->Close();
}

}  // namespace morvane
