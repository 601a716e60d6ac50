// The start of a process, the same on every desktop: a command line with
// "--" words goes to a running copy first, and only when no copy takes it is
// the desktop made and the line run.
#pragma once

#include <string>
#include <vector>

#include "port/Desktop.h"
#include "port/RemoteChannel.h"

namespace morvane {

// What a desktop's main() gives the start-up; StartUp runs these steps in
// its one order.
class StartUpSteps {
 public:
  // Where a start that failed is told.
  enum class FailureShown { OnStderr, InErrorBox };

  virtual ~StartUpSteps() = default;

  // The command line, without the program's name.
  [[nodiscard]] virtual std::vector<std::string> Arguments() = 0;
  [[nodiscard]] virtual std::string ProgramFilePath() = 0;
  [[nodiscard]] virtual std::string UserSettingsFolder() = 0;
  [[nodiscard]] virtual port::RemoteChannel& Channel() = 0;
  // What the call to a running copy says, for stdout and for stderr; on
  // its way at once, as a follower's status bar reads it line by line.
  // False when out could not be written: its reader has gone.
  virtual bool Print(const std::string& out, const std::string& err) = 0;
  // Ends a process whose command line was answered or refused, with code;
  // a desktop whose process ends by leaving main() returns code.
  virtual int ExitAfterCall(int code) = 0;
  // The desktop to run the line on, made only once the call found no copy
  // to take the command line; nullptr, after saying why, when there is
  // nothing to show the line on. title: the program's title.
  [[nodiscard]] virtual port::Desktop* MakeDesktop(const std::string& title) = 0;
  [[nodiscard]] virtual FailureShown StartFailureShown() = 0;
};

// Returns the process exit code.
int StartUp(StartUpSteps& steps);

}  // namespace morvane
