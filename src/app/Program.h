// The program: the one object graph of a run, built on a desktop. The same
// start-up runs on Qt, on Win32 and on the scripted desktop of the tests.
#pragma once

#include <optional>
#include <string>

#include "app/RemoteControl.h"
#include "app/TimerIdentity.h"
#include "line/ErrorHandler.h"
#include "line/LineTimer.h"
#include "port/Desktop.h"
#include "port/RemoteChannel.h"
#include "settings/SettingsFile.h"

namespace morvane {

class Program {
 public:
  // Reads the settings and creates the line, hidden, serving commands from
  // other processes. timer: which timer it is (IdentifyTimer). atStart: a
  // command from the command line that no running copy took, applied once
  // the line has launched.
  Program(port::Desktop& desktop, port::RemoteChannel& channel, const TimerIdentity& timer,
          const std::optional<RemoteRequest>& atStart = std::nullopt);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the line and runs the message loop until the line closes; returns
  // the process exit code.
  int Run();
  [[nodiscard]] LineTimer& Line() { return line_; }

 private:
  port::Desktop& desktop_;
  ErrorHandler errors_;
  SettingsFile settingsFile_;
  LineTimer line_;
  RemoteServer remote_;
};

// Builds the program on the desktop and runs it.
int RunProgram(port::Desktop& desktop, port::RemoteChannel& channel, const TimerIdentity& timer,
               const std::optional<RemoteRequest>& atStart);

}  // namespace morvane
