#include "app/Program.h"

#include "app/CommandLine.h"
#include "time/MSecs.h"

namespace {
// Dates and times are always "yyyy/mm/dd" and "hh:mm:ss"; nothing to set.
std::string LaunchTime(port::Desktop& desktop) {
  return MSecsToDateTimeText(LocalDateTimeToMSecs(desktop.Now()));
}
}  // namespace

Program::Program(port::Desktop& desktop, std::string title)
    : desktop_(desktop),
      errors_(desktop, std::move(title)),
      settingsFile_(desktop.ProgramFilePath(), [&desktop] { return desktop.UserSettingsFolder(); }),
      line_(desktop, errors_, settingsFile_, LaunchTime(desktop)) {
  errors_.Run([this] { line_.Launch(); });
  ApplyCommandLine(desktop.Arguments(), line_);
  line_.Window().SetBounds({1, 1, 1, 1});
}

int Program::Run() {
  line_.Show();
  desktop_.RunMessageLoop();
  // A loop that ended without closing the window still saves the settings.
  errors_.Run([this] { line_.CloseOnce(); });
  return 0;
}

int RunProgram(port::Desktop& desktop, const std::string& title) {
  Program program(desktop, title);
  return program.Run();
}
