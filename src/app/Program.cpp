#include "app/Program.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "time/LocalClock.h"
#include "time/MSecs.h"

namespace morvane {

namespace {
// Dates and times are always "yyyy/mm/dd" and "hh:mm:ss"; nothing to set.
std::string LaunchTime(port::Desktop& desktop) {
  return MSecsToDateTimeText(LocalClock(desktop).Sample());
}
}  // namespace

Program::Program(port::Desktop& desktop, port::RemoteChannel& channel, const TimerIdentity& timer,
                 const std::optional<RemoteRequest>& atStart)
    : desktop_(desktop),
      errors_(desktop, timer.title),
      settingsFile_(timer.settings),
      line_(desktop, errors_, settingsFile_, LaunchTime(desktop), timer.trayName),
      remote_(line_, channel, timer.address,
              [](const std::string& note) { std::fputs(note.c_str(), stderr); }) {
  errors_.Run([this] { line_.Launch(); });
  ApplyCommandLine(desktop.Arguments(), line_);
  // As if typed once the line runs; its answer had nobody to go to.
  if (atStart) (void)line_.RunRemote(*atStart);
}

int Program::Run() {
  line_.Show();
  desktop_.RunMessageLoop();
  // A loop that ended without closing the window still saves the settings.
  errors_.Run([this] { line_.CloseOnce(); });
  return 0;
}

int RunProgram(port::Desktop& desktop, port::RemoteChannel& channel, const TimerIdentity& timer,
               const std::optional<RemoteRequest>& atStart) {
  Program program(desktop, channel, timer, atStart);
  return program.Run();
}

}  // namespace morvane
