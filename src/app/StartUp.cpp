#include "app/StartUp.h"

#include <exception>
#include <optional>

#include "app/Program.h"
#include "app/RemoteControl.h"
#include "app/TimerIdentity.h"
#include "app/TimerList.h"
#include "line/ErrorHandler.h"
#include "text/Texts.h"

namespace morvane {

int StartUp(StartUpSteps& steps) {
  const NamedArguments named = TakeTimerName(steps.Arguments());
  if (!named.error.empty()) {
    // A name that cannot be reaches no timer and starts none.
    steps.Print({}, texts::commandLine::ErrorLine(named.error) + texts::commandLine::Usage + "\n");
    return steps.ExitAfterCall(RemoteBadArguments);
  }
  // A list is of every timer: it needs no settings file found first.
  if (const std::optional<CommandLineCall> listed =
          ListRunningTimers(named.rest, named.name.has_value(), steps.Channel())) {
    steps.Print(listed->out, listed->err);
    return steps.ExitAfterCall(listed->exitCode.value_or(RemoteDone));
  }
  const TimerIdentity timer = IdentifyTimer(steps.ProgramFilePath(), named.name,
                                            [&steps] { return steps.UserSettingsFolder(); });
  const CommandLineCall call =
      CallRunningCopy(named.rest, steps.Channel(), timer.address,
                      [&steps](const std::string& line) { return steps.Print(line, {}); });
  steps.Print(call.out, call.err);
  if (call.exitCode) return steps.ExitAfterCall(*call.exitCode);
  const std::string& title = timer.title;
  port::Desktop* desktop = steps.MakeDesktop(title);
  if (desktop == nullptr) return 1;
  try {
    return RunProgram(*desktop, steps.Channel(), timer, call.atStart);
  } catch (const std::exception& e) {
    // Only a desktop that cannot make the program's windows comes here.
    if (steps.StartFailureShown() == StartUpSteps::FailureShown::InErrorBox) {
      desktop->ShowError(title, ErrorBoxText(e.what()));
    } else {
      steps.Print({}, texts::commandLine::ErrorLine(e.what()));
    }
    return 1;
  }
}

}  // namespace morvane
