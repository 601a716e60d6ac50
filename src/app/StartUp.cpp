#include "app/StartUp.h"

#include <exception>

#include "app/Program.h"
#include "app/ProgramTitle.h"
#include "app/RemoteControl.h"
#include "line/ErrorHandler.h"
#include "text/Texts.h"

namespace morvane {

int StartUp(StartUpSteps& steps) {
  const CommandLineCall call = CallRunningCopy(
      steps.Arguments(), steps.Channel(),
      AddressOfSettings(steps.ProgramFilePath(), [&steps] { return steps.UserSettingsFolder(); }),
      [&steps](const std::string& line) { steps.Print(line, {}); });
  steps.Print(call.out, call.err);
  if (call.exitCode) return steps.ExitAfterCall(*call.exitCode);
  // One name everywhere: the taskbar, the window class and the boxes' title
  // follow the program file, also when it was started through a link.
  const std::string title = ProgramTitle(steps.ProgramFilePath());
  port::Desktop* desktop = steps.MakeDesktop(title);
  if (desktop == nullptr) return 1;
  try {
    return RunProgram(*desktop, steps.Channel(), title, call.atStart);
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
