// The program: the one object graph of a run, built on a desktop. The same
// start-up runs on Qt, on Win32 and on the scripted desktop of the tests.
#pragma once

#include <string>

#include "desktop/Desktop.h"
#include "line/ErrorHandler.h"
#include "line/LineTimer.h"
#include "settings/SettingsFile.h"

class Program {
 public:
  // Reads the settings and creates the line, hidden. title: the program's
  // title (ProgramTitle).
  Program(port::Desktop& desktop, std::string title);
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
};

// Builds the program on the desktop and runs it.
int RunProgram(port::Desktop& desktop, const std::string& title);
