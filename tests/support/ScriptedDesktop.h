// A desktop for tests: a clock and displays the test sets, windows that
// record what the program shows, and answers queued for every prompt. The
// program runs its real start-up sequence on it; the test's script stands in
// for the message loop and drives the program as a person would.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedRemote.h"
#include "port/Desktop.h"
#include "time/MSecs.h"

namespace morvane {

class ScriptedDesktop;

class ScriptedTimer : public port::TimerDriver {
 public:
  explicit ScriptedTimer(port::TimerEvents& events) : events_(events) {}
  void Arm(int32_t intervalMSecs) override;
  void Disarm() override { armed_ = false; }

  [[nodiscard]] bool Armed() const { return armed_; }
  [[nodiscard]] int32_t Interval() const { return interval_; }
  [[nodiscard]] int ArmCount() const { return armCount_; }
  // Delivers a timer event, armed or not: an event already queued arrives
  // after the timer was stopped (WM_TIMER stays posted after KillTimer).
  void Fire() { events_.TimerFired(); }

 private:
  port::TimerEvents& events_;
  bool armed_ = false;
  int32_t interval_ = 0;
  int armCount_ = 0;
};

class ScriptedTrayIcon : public port::TrayIcon {
 public:
  explicit ScriptedTrayIcon(const int32_t& size) : size_(size) {}
  int32_t PictureSize() override {
    ++sizeQueries_;
    return size_;
  }
  void SetVisible(bool visible) override {
    ++visibilityCalls_;
    visible_ = visible;
  }
  void SetPicture(const std::vector<uint32_t>& pixels, int32_t size) override;
  void SetToolTip(const std::string& text) override {
    toolTip_ = text;
    ++toolTips_;
  }

  [[nodiscard]] bool Visible() const { return visible_; }
  [[nodiscard]] const std::vector<uint32_t>& Pixels() const { return pixels_; }
  [[nodiscard]] int32_t DrawnSize() const { return pictureSize_; }
  // How often a picture, a tooltip was set.
  [[nodiscard]] int Pictures() const { return pictures_; }
  [[nodiscard]] const std::string& ToolTip() const { return toolTip_; }
  [[nodiscard]] int ToolTips() const { return toolTips_; }
  // How often the size was asked for, the icon shown or hidden.
  [[nodiscard]] int SizeQueries() const { return sizeQueries_; }
  [[nodiscard]] int VisibilityCalls() const { return visibilityCalls_; }

 private:
  const int32_t& size_;
  bool visible_ = false;
  std::vector<uint32_t> pixels_;
  int32_t pictureSize_ = 0;
  int pictures_ = 0;
  std::string toolTip_;
  int toolTips_ = 0;
  int sizeQueries_ = 0;
  int visibilityCalls_ = 0;
};

struct ScriptedAction {
  std::string caption;
  char shortcutKey = 0;
  bool checked = false;
  bool enabled = true;
  // The entry's submenu, when it has one.
  std::vector<std::string> choices;
  int checkedChoice = -1;
};

class ScriptedLineWindow : public port::LineWindow, public port::LineMenu {
 public:
  ScriptedLineWindow(ScriptedDesktop& desktop, port::LineWindowEvents& events)
      : desktop_(desktop), events_(events) {}

  void SetBounds(const port::Bounds& bounds) override;
  [[nodiscard]] port::Bounds GetBounds() const override {
    ++boundsReadings_;
    return bounds_;
  }
  void SetColor(uint32_t colorBgr) override {
    ++otherCalls_;
    color_ = colorBgr;
  }
  void Show() override { shown_ = true; }
  void Close() override;
  void DragWithLeftButton() override;
  void ShowTaskbarButton(bool visible) override {
    ++otherCalls_;
    taskbarButton_ = visible;
  }
  void SetClickThrough(bool on) override {
    ++otherCalls_;
    clickThrough_ = on;
  }
  port::LineMenu& Menu() override { return *this; }
  int AddAction(const port::ActionSpec& definition) override;
  void SetActionCaption(int actionIndex, const std::string& caption) override;
  void SetActionChecked(int actionIndex, bool checked) override;
  void SetActionEnabled(int actionIndex, bool enabled) override;
  void SetActionChoices(int actionIndex, const std::vector<std::string>& choices,
                        int checkedChoice) override;
  void SetPopupMenu(const std::vector<port::MenuEntry>& entries) override {
    ++otherCalls_;
    menu_ = entries;
  }
  void SetToolTipText(const std::string& text) override;
  std::unique_ptr<port::TrayIcon> CreateTrayIcon() override;

  [[nodiscard]] port::LineWindowEvents& Events() { return events_; }
  [[nodiscard]] const port::Bounds& Bounds() const { return bounds_; }
  [[nodiscard]] uint32_t Color() const { return color_; }
  [[nodiscard]] bool Shown() const { return shown_; }
  [[nodiscard]] bool Closed() const { return closed_; }
  // Every close request, each delivered as CloseRequested: a desktop may ask
  // again (a second close box click, the session end after a close).
  [[nodiscard]] int CloseRequests() const { return closeRequests_; }
  [[nodiscard]] std::optional<bool> TaskbarButton() const { return taskbarButton_; }
  [[nodiscard]] bool ClickThrough() const { return clickThrough_; }
  [[nodiscard]] const std::vector<ScriptedAction>& Actions() const { return actions_; }
  [[nodiscard]] const std::vector<port::MenuEntry>& PopupMenu() const { return menu_; }
  [[nodiscard]] int Placements() const { return placements_; }
  // Placements that moved or resized the window; one with the bounds it has
  // does nothing on a real desktop.
  [[nodiscard]] int Moves() const { return moves_; }
  [[nodiscard]] int BoundsReadings() const { return boundsReadings_; }
  // Calls that change the look, the menu or the tooltip.
  [[nodiscard]] int OtherCalls() const { return otherCalls_; }
  // Where the next drag drops the window.
  void DropAt(int32_t left, int32_t top) { dropAt_ = {left, top}; }
  // The pointer comes to rest on the line and its tooltip shows; it leaves.
  void Hover();
  void Leave();
  [[nodiscard]] bool ToolTipVisible() const { return toolTipVisible_; }
  // The latest tooltip text, and how often one was set.
  [[nodiscard]] const std::string& ToolTipText() const { return toolTipText_; }
  [[nodiscard]] int ToolTipTexts() const { return toolTipTexts_; }

 private:
  ScriptedDesktop& desktop_;
  port::LineWindowEvents& events_;
  port::Bounds bounds_{971, 180, 604, 72};  // as designed, before the program places it
  uint32_t color_ = 0;
  bool shown_ = false;
  bool closed_ = false;
  int closeRequests_ = 0;
  int placements_ = 0;
  int moves_ = 0;
  mutable int boundsReadings_ = 0;
  int otherCalls_ = 0;
  std::optional<bool> taskbarButton_;
  bool clickThrough_ = false;
  bool trayMade_ = false;
  std::vector<ScriptedAction> actions_;
  std::vector<port::MenuEntry> menu_;
  std::optional<std::pair<int32_t, int32_t>> dropAt_;
  bool toolTipVisible_ = false;
  std::string toolTipText_;
  int toolTipTexts_ = 0;
};

class ScriptedStartDialog : public port::StartDialogWindow {
 public:
  ScriptedStartDialog(ScriptedDesktop& desktop, port::StartDialogLayout layout,
                      port::StartDialogEvents& events)
      : desktop_(desktop), layout_(std::move(layout)), events_(events) {}

  void SetDate(const port::CalendarDate& date) override { date_ = date; }
  [[nodiscard]] port::CalendarDate GetDate() const override { return date_; }
  void SetTime(const port::TimeOfDay& time) override { time_ = time; }
  [[nodiscard]] port::TimeOfDay GetTime() const override { return time_; }
  void ShowModal() override;
  void EndModal() override { open_ = false; }

  [[nodiscard]] const port::StartDialogLayout& Layout() const { return layout_; }
  [[nodiscard]] bool Open() const { return open_; }
  [[nodiscard]] int Showings() const { return showings_; }
  void ClickOk() { events_.OkClicked(); }
  void ClickCancel() { events_.CancelClicked(); }
  void ClickNow() { events_.NowClicked(); }

 private:
  ScriptedDesktop& desktop_;
  port::StartDialogLayout layout_;
  port::StartDialogEvents& events_;
  port::CalendarDate date_;
  port::TimeOfDay time_;
  bool open_ = false;
  int showings_ = 0;
};

struct InputCall {
  std::string title, prompt, defaultText;
};

struct MessageCall {
  std::string title, text;
};

class ScriptedDesktop : public port::Desktop {
 public:
  // ---- what the test sets ----
  // Local time as a millisecond value; the system's UTC clock follows it
  // under the zone's offset.
  void SetNow(int64_t msecs) { nowMSecs_ = msecs; }
  void Advance(int64_t msecs) { SetNow(nowMSecs_ + msecs); }
  [[nodiscard]] int64_t NowMSecs() const { return nowMSecs_; }
  // The zone's offset changes (a daylight-saving transition, another zone
  // chosen): UTC stays, so the local time moves by the difference.
  void SetZoneOffset(int64_t msecs);
  // How often the program asked for the zone's offset.
  [[nodiscard]] int ZoneLookups() const { return zoneLookups_; }
  // The displays in the desktop's order, asked afresh on every call, so a
  // change here is a display plugged in, unplugged or made primary.
  std::vector<port::Display> displays{
      {"DP-1", true, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}},  // a taskbar at the bottom
  };
  // The primary display; there must be one.
  [[nodiscard]] port::Display& Primary();
  // Takes the display of that name away and hands it back for a replug.
  port::Display Unplug(const std::string& name);
  void Plug(const port::Display& display) { displays.push_back(display); }
  void MakePrimary(const std::string& name);
  std::string programFilePath = "/opt/morvane/Morvane";
  // Shared by the programs that run on this desktop.
  ScriptedRemoteChannel remote;
  std::string userSettingsFolder;
  // Whether a notification area exists, asked afresh on every call.
  bool trayAvailable = true;
  // The tray's icon size in device pixels.
  int32_t trayPictureSize = 24;
  std::vector<std::string> arguments;
  // Answers for the input boxes in order; nullopt presses Cancel.
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<std::optional<uint32_t>> colorAnswers;
  // Runs while the start dialog is shown; it must close the dialog.
  std::function<void(ScriptedStartDialog&)> onStartDialog;
  // Run while a message box or an input box is shown (to let time pass or
  // close the line under it, say).
  std::function<void()> onMessage;
  std::function<void()> onInput;
  std::function<void()> onColor;
  // Runs while the error box is shown.
  std::function<void()> onError;
  // Runs while the left button holds the line in a drag.
  std::function<void()> onDrag;
  // Stands in for the message loop, after the line window was first shown
  // and activated. The loop ends when the line window closes; a script that
  // leaves it open ends with the window closed as by its close box.
  std::function<void(ScriptedDesktop&)> script;
  // The line closes before the loop, at the first tick: a test that expects
  // this says so, and then the loop must find it closed. Otherwise a script
  // that cannot run, and would check nothing, fails the test.
  bool endsBeforeTheLoop = false;
  bool activateOnShow = true;

  // ---- what the program did ----
  std::vector<InputCall> inputCalls;
  std::vector<MessageCall> messages;
  std::vector<MessageCall> errors;
  std::vector<uint32_t> colorCalls;
  std::vector<std::string> openedDocuments;
  std::vector<MessageCall> notices;
  // Menus that opened, and clicks that brought the open box to the front
  // instead.
  int menusOpened = 0;
  int boxesBroughtToFront = 0;
  // The title the program gave its line window for the taskbar button.
  std::string lineTitle;
  // What the program asked of the desktop.
  int clockReadings = 0;
  int displayReadings = 0;

  // ---- the program's windows ----
  // They outlive the program's run, so a test can look at them afterwards.
  [[nodiscard]] ScriptedLineWindow& Line() const { return *line_; }
  // The line's tick, made just before the line window, and the tooltip's
  // refresh and the followers' stream, made just after it.
  [[nodiscard]] ScriptedTimer& TickTimer() const { return *timers_.at(timersBeforeLine_ - 1); }
  [[nodiscard]] ScriptedTimer& ToolTipTimer() const { return *timers_.at(timersBeforeLine_); }
  [[nodiscard]] ScriptedTimer& StreamTimer() const { return *timers_.at(timersBeforeLine_ + 1); }
  // How many of the program's timers, the tick's among them, are armed:
  // each armed one wakes the program on its own.
  [[nodiscard]] int ArmedTimers() const;
  [[nodiscard]] ScriptedStartDialog& StartDialog() const { return *startDialog_; }
  [[nodiscard]] bool HasLine() const { return line_ != nullptr; }
  // The tray icon, once the program made one.
  [[nodiscard]] ScriptedTrayIcon* Tray() const { return tray_.get(); }
  [[nodiscard]] std::shared_ptr<ScriptedTrayIcon> MakeTray() {
    tray_ = std::make_shared<ScriptedTrayIcon>(trayPictureSize);
    return tray_;
  }

  // ---- a person at the desktop ----
  void FireTimer() { TickTimer().Fire(); }
  // Ctrl + key, while the line has the keyboard focus.
  void PressShortcut(char key);
  // The 1-based position of an entry of the pop-up menu; a right click
  // opens it first.
  void ChooseMenuEntry(int position);
  // The 1-based choice of the submenu of the entry at that position.
  void ChooseSubmenuEntry(int position, int choice);
  // Presses the right button, and the menu opens; false when it did not.
  bool RightClick();
  // A click on the tray icon; false when no menu opened.
  bool ClickTray() { return OpenMenu(); }
  void DragTo(int32_t left, int32_t top);
  void CloseFromOutside() { line_->Close(); }
  // Caption and check mark of a command, by its shortcut key.
  [[nodiscard]] const ScriptedAction& ActionByKey(char key) const;
  // The same for a command that has no shortcut, by its place in the list.
  [[nodiscard]] const ScriptedAction& ActionAt(int actionIndex) const;

  // ---- port::Desktop ----
  int64_t UtcMSecs() override {
    ++clockReadings;
    return nowMSecs_ - zoneOffset_ - MSecsOf1970;
  }
  int64_t ZoneOffsetMSecs(int64_t utcMSecs) override;
  const std::vector<port::Display>& Displays() override {
    ++displayReadings;
    return displays;
  }
  std::string ProgramFilePath() override { return programFilePath; }
  std::string UserSettingsFolder() override { return userSettingsFolder; }
  std::vector<std::string> Arguments() override { return arguments; }
  bool TrayAvailable() override { return trayAvailable; }
  void Notify(const std::string& title, const std::string& text) override {
    notices.push_back({title, text});
  }
  void OpenDocument(const std::string& path) override { openedDocuments.push_back(path); }
  void ShowMessage(const std::string& title, const std::string& text) override;
  void ShowError(const std::string& title, const std::string& text) override;
  std::string InputBox(const std::string& title, const std::string& prompt,
                       const std::string& defaultText) override;
  std::optional<uint32_t> ChooseColor(uint32_t initialBgr) override;
  std::unique_ptr<port::TimerDriver> CreateTimer(port::TimerEvents& events) override;
  std::unique_ptr<port::LineWindow> CreateLineWindow(port::LineWindowEvents& events,
                                                     const std::string& title) override;
  std::unique_ptr<port::StartDialogWindow> CreateStartDialog(
      const port::StartDialogLayout& layout, port::StartDialogEvents& events) override;
  void RunMessageLoop() override;

 private:
  // Opens the menu and gives the action of the entry at the 1-based
  // position; a failure of the test when there is none.
  std::optional<int> OpenMenuAt(int position);
  bool OpenMenu();

  int64_t nowMSecs_ = 0;
  int64_t zoneOffset_ = 9 * 3'600'000;  // Japan, no daylight saving
  int zoneLookups_ = 0;
  std::shared_ptr<ScriptedLineWindow> line_;
  std::vector<std::shared_ptr<ScriptedTimer>> timers_;
  std::size_t timersBeforeLine_ = 0;
  std::shared_ptr<ScriptedStartDialog> startDialog_;
  std::shared_ptr<ScriptedTrayIcon> tray_;
};

}  // namespace morvane
