/*
 * Builds one menu action for each CommandTable row and keeps their captions, check marks and
 * enabled states in step with the settings. The constructor creates each action with its caption,
 * indexed by the command's value, and installs the popup menu. ShowMenu rewrites every action only
 * when the settings differ from the copy it last showed. SetTrayAvailable drops that copy, so the
 * next ShowMenu redraws even with unchanged settings. The other Show methods pass single settings
 * straight to the window.
 */
#include "line/SettingsView.h"

#include "line/Color.h"
#include "text/Texts.h"

namespace morvane {

namespace {
// The check mark of a command that switches a setting on and off.
std::optional<bool> CommandChecked(Command command, const Settings& s) {
  switch (command) {
    case Command::ToggleEndMessage: return s.endMessageOn;
    case Command::ToggleEndless: return s.endless;
    case Command::ToggleContinue: return s.continueAfterEnd;
    case Command::ToggleTaskbarButton: return s.taskbarButton;
    case Command::ToggleTrayIcon: return s.trayIcon;
    case Command::ToggleClickThrough: return s.clickThrough;
    case Command::ToggleEndNotice: return s.endNotice;
    // Commands without a check mark give nullopt, and ShowMenu then leaves their check state
    // untouched.
    default: return std::nullopt;
  }
}

// Click-through needs the tray icon to be turned off again, as the line
// then takes no click.
bool CommandEnabled(Command command, const Settings& s, bool trayAvailable) {
  switch (command) {
    // The same rule as PeriodModel::KeepReachable: without a tray neither toggle is enabled, and
    // click-through also needs the icon on.
    case Command::ToggleTrayIcon: return trayAvailable;
    case Command::ToggleClickThrough: return trayAvailable && s.trayIcon;
    default: return true;
  }
}
}  // namespace

std::string CommandCaption(Command command, const Settings& s, const std::string& launchTime) {
  const bool horizontal = s.horizontal;
  const bool fromLeftOrTop = s.leftOrTopEndStays;
  switch (command) {
    // These captions change with the settings; every other command keeps its fixed caption from
    // the table.
    case Command::EditStart: return texts::menu::EditStart(s.start);
    case Command::StartAtLaunchTime: return texts::menu::StartAtLaunchTime(launchTime);
    case Command::AskPeriod: return TimerCaption(s.period);
    case Command::ToggleOrientation:
      return horizontal ? texts::menu::HorizontalToVertical : texts::menu::VerticalToHorizontal;
    case Command::ToggleDirection:
      if (horizontal)
        return fromLeftOrTop ? texts::menu::ShortenFromLeft : texts::menu::ShortenFromRight;
      return fromLeftOrTop ? texts::menu::ShortenFromTop : texts::menu::ShortenFromBottom;
    default: return RowOf(command).caption;
  }
}

// Splits seconds from the largest unit down: 90061 gives 1 day, 1 hour, 1 minute and 1 second.
std::string TimerCaption(int32_t period) {
  int32_t rest = period;
  const int32_t days = rest / 86400;
  rest -= days * 86400;
  const int32_t hours = rest / 3600;
  rest -= hours * 3600;
  const int32_t minutes = rest / 60;
  rest -= minutes * 60;
  return texts::menu::AskPeriod(days, hours, minutes, rest);
}

SettingsView::SettingsView(port::LineWindow& window, const Settings& settings,
                           std::string launchTime)
    : window_(window), launchTime_(std::move(launchTime)) {
  for (const CommandRow& row : CommandTable) {
    // Indexed by the command's numeric value, which is also how Caption finds the action.
    actions_[static_cast<std::size_t>(row.command)] = std::make_unique<Action>(
        window.Menu(),
        port::ActionSpec{CommandCaption(row.command, settings, launchTime_), row.shortcutKey});
  }
  window.Menu().SetPopupMenu(PopupMenuEntries());
}

void SettingsView::ShowMenu(const Settings& settings) {
  // Nearly every event is a tick that changed no setting; its captions would
  // be the same.
  if (shown_ == settings) return;
  shown_ = settings;
  for (const CommandRow& row : CommandTable) {
    Action& action = *actions_[static_cast<std::size_t>(row.command)];
    action.SetCaption(CommandCaption(row.command, settings, launchTime_));
    if (const std::optional<bool> checked = CommandChecked(row.command, settings)) {
      action.SetChecked(*checked);
    }
    action.SetEnabled(CommandEnabled(row.command, settings, trayAvailable_));
  }
}

void SettingsView::SetTrayAvailable(bool available) {
  if (available == trayAvailable_) return;
  trayAvailable_ = available;
  // The enabled states depend on the tray as well as the settings; without this reset, a ShowMenu
  // with unchanged settings would skip them.
  shown_.reset();
}

void SettingsView::ShowColor(const Settings& settings) {
  window_.SetColor(ColorToBgr(settings.color));
}

void SettingsView::ShowTaskbarButton(const Settings& settings) {
  window_.ShowTaskbarButton(settings.taskbarButton);
}

// The window takes no clicks only while all three conditions hold; the stored setting is left as
// it is either way.
void SettingsView::ShowClickThrough(const Settings& settings) {
  // The tray icon is the way back to a line that takes no clicks.
  window_.SetClickThrough(settings.clickThrough && settings.trayIcon && trayAvailable_);
}

const std::string& SettingsView::Caption(Command command) const {
  return actions_[static_cast<std::size_t>(command)]->Caption();
}

void SettingsView::ShowChoices(Command command, const std::vector<std::string>& choices,
                               int checkedChoice) {
  // LineTimer::ShowDisplays passes -1 as the checked choice when no listed display is in use.
  window_.Menu().SetActionChoices(static_cast<int>(command), choices, checkedChoice);
}

}  // namespace morvane
