#include "app/TimerIdentity.h"

#include <algorithm>

#include "app/ProgramTitle.h"
#include "line/RemoteCommand.h"
#include "text/Texts.h"

namespace morvane {

namespace {
constexpr std::size_t LongestTimerName = 32;
constexpr char NameWord[] = "--name";
}  // namespace

bool IsTimerName(const std::string& text) {
  return !text.empty() && text.size() <= LongestTimerName &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

NamedArguments TakeTimerName(const std::vector<std::string>& arguments) {
  NamedArguments named;
  std::size_t first = 0;
  if (!arguments.empty() && arguments.front() == NameWord) {
    if (arguments.size() == 1) return {std::nullopt, {}, texts::commandLine::NameNeedsName};
    if (!IsTimerName(arguments[1])) {
      return {std::nullopt, {}, texts::commandLine::BadName(arguments[1])};
    }
    named.name = arguments[1];
    first = 2;
  }
  named.rest.assign(arguments.begin() + static_cast<std::ptrdiff_t>(first), arguments.end());
  // Among a command's words "--name" is no command; the plain command line
  // of old ignores what follows its number.
  if (!named.rest.empty() && named.rest.front().starts_with("--") &&
      std::find(named.rest.begin(), named.rest.end(), NameWord) != named.rest.end()) {
    return {std::nullopt, {}, texts::commandLine::NameComesFirst};
  }
  return named;
}

TimerIdentity IdentifyTimer(const std::string& programFilePath,
                            const std::optional<std::string>& name,
                            const std::function<std::string()>& userSettingsFolder) {
  TimerIdentity timer;
  timer.settings = name ? LocateSettings(programFilePath, *name, userSettingsFolder)
                        : LocateSettings(programFilePath, userSettingsFolder);
  // One name everywhere: the taskbar, the boxes and the notice bear the
  // name as the user typed it, or else follow the program file, also when
  // it was started through a link.
  timer.title = name ? *name : ProgramTitle(programFilePath);
  timer.trayName = name.value_or(std::string());
  timer.address = RemoteAddress(timer.settings.iniFileName, timer.settings.section);
  return timer;
}

}  // namespace morvane
