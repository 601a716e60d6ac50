// What the line window shows of the settings: each command's caption, check
// mark and greying in the menu, the line's colour, its taskbar button and
// whether it lets clicks through. All of it follows from the settings and
// whether the desktop has a tray.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line/Action.h"
#include "line/CommandTable.h"
#include "port/Desktop.h"
#include "settings/Settings.h"

namespace morvane {

// The caption a command shows for these settings; launchTime is the launch
// moment as a date-time text.
[[nodiscard]] std::string CommandCaption(Command command, const Settings& settings,
                                         const std::string& launchTime);

// texts::menu::AskPeriod of the period in days, hours, minutes and seconds.
[[nodiscard]] std::string TimerCaption(int32_t period);

class SettingsView {
 public:
  // Adds the commands to the window and builds its pop-up menu.
  SettingsView(port::LineWindow& window, const Settings& settings, std::string launchTime);
  SettingsView(const SettingsView&) = delete;
  SettingsView& operator=(const SettingsView&) = delete;

  // Brings every caption and check mark in line with the settings.
  void ShowMenu(const Settings& settings);
  void ShowColor(const Settings& settings);
  void ShowTaskbarButton(const Settings& settings);
  // Click-through as the settings ask, once the tray icon shows in a tray.
  void ShowClickThrough(const Settings& settings);
  // Whether the desktop has a tray, as last asked; the next ShowMenu greys
  // the commands that need one.
  void SetTrayAvailable(bool available);
  [[nodiscard]] const std::string& Caption(Command command) const;
  // The submenu of a command's choices, the one at checkedChoice checked.
  void ShowChoices(Command command, const std::vector<std::string>& choices, int checkedChoice);

 private:
  port::LineWindow& window_;
  const std::string launchTime_;
  std::array<std::unique_ptr<Action>, CommandCount> actions_;
  // What the captions and check marks show.
  std::optional<Settings> shown_;
  bool trayAvailable_ = false;
};

}  // namespace morvane
