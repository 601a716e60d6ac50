// Which timer a process runs or calls. The program's own timer is named after
// the program file; "--name NAME" in front of the command line chooses
// another, which keeps NAME.ini where the program's own file would lie. The
// title, the settings file and the address follow from that choice alike in
// the line and in its callers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/SettingsLocation.h"

namespace morvane {

// 1 to 32 ASCII letters, digits, "-" and "_": a file name on every system,
// never a path. Case counts where the file system's does (see RemoteAddress).
[[nodiscard]] bool IsTimerName(const std::string& text);

// The command line with a leading "--name NAME" taken off.
struct NamedArguments {
  std::optional<std::string> name;
  std::vector<std::string> rest;
  // Why the command line names no timer that can be; the process runs nothing.
  std::string error;
};
[[nodiscard]] NamedArguments TakeTimerName(const std::vector<std::string>& arguments);

struct TimerIdentity {
  // Captions the boxes and the notice and names the program to the desktop.
  std::string title;
  // Heads the tray icon's text: empty for the program's own timer.
  std::string trayName;
  SettingsLocation settings;
  // What the running line serves and its callers call.
  std::string address;
};
// name: nullopt for the program's own timer. userSettingsFolder: as
// LocateSettings asks it.
[[nodiscard]] TimerIdentity IdentifyTimer(const std::string& programFilePath,
                                          const std::optional<std::string>& name,
                                          const std::function<std::string()>& userSettingsFolder);

}  // namespace morvane
