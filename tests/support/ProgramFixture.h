// Runs the real program on the scripted desktop, with its settings file in a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "PeriodModelTestAccess.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"
#include "app/Program.h"
#include "app/TimerIdentity.h"
#include "time/MSecs.h"

namespace morvane {

// Millisecond value of a date-time text, plus extra milliseconds.
inline int64_t At(const std::string& text, int64_t extraMSecs = 0) {
  return DateTimeTextToMSecs(text) + extraMSecs;
}

// The program's own timer on the desktop, as the start-up identifies it.
inline TimerIdentity OwnTimer(ScriptedDesktop& desktop) {
  return IdentifyTimer(desktop.programFilePath, std::nullopt,
                       [&desktop] { return desktop.UserSettingsFolder(); });
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    desktop.programFilePath = dir.File("Morvane");
    desktop.SetNow(At("2026/12/15 10:15:00"));
  }

  [[nodiscard]] std::string IniPath() const { return dir.File("Morvane.ini"); }

  // Writes the settings file as a Windows program would: CRLF line ends.
  void WriteSettings(const std::map<std::string, std::string>& values) {
    std::string text = "[Morvane]\r\n";
    for (const auto& [key, value] : values) text += key + "=" + value + "\r\n";
    WriteFileBytes(IniPath(), text);
  }

  // All fifteen keys, as a version before the display, tray and notice
  // switches wrote them: an hourly endless period from 10:00; extra adds or
  // replaces keys.
  void WriteEarlierVersionSettings(const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> values{{"Start", "2026/12/15 10:00:00"},
                                              {"Timer", "3600"},
                                              {"HorizontalTrue", "1"},
                                              {"VectorTrue", "1"},
                                              {"DialogMessageTrue", "0"},
                                              {"DialogMessage", "x"},
                                              {"Width", "1"},
                                              {"Height", "1"},
                                              {"Top", "100"},
                                              {"Left", "100"},
                                              {"EndlessTrue", "1"},
                                              {"EndlessCounter", "0"},
                                              {"ContinueTrue", "1"},
                                              {"Color", "255"},
                                              {"IconTrue", "1"}};
    for (const auto& [key, value] : extra) values[key] = value;
    WriteSettings(values);
  }

  // The value of a key of the program's section in the file on disk.
  [[nodiscard]] std::string Stored(const std::string& key) const {
    const std::string text = ReadFileBytes(IniPath());
    const std::string needle = "\n" + key + "=";
    const std::size_t at = ("\n" + text).find(needle);
    if (at == std::string::npos) return "<missing>";
    const std::size_t begin = at + needle.size() - 1;
    const std::size_t end = text.find_first_of("\r\n", begin);
    return text.substr(begin, end - begin);
  }

  // atStart: a command that found no running copy, applied at the start.
  int Run(std::function<void(ScriptedDesktop&)> script = {},
          const std::optional<RemoteRequest>& atStart = std::nullopt) {
    desktop.script = std::move(script);
    // The run before lets go of its address first, as a copy that ended has.
    program.reset();
    program = std::make_unique<Program>(desktop, desktop.remote, OwnTimer(desktop), atStart);
    return program->Run();
  }

  // The running program's line and settings, for a script.
  [[nodiscard]] LineTimer& line() { return program->Line(); }
  [[nodiscard]] Settings& settings() { return PeriodModelTestAccess::Values(line().Model()); }

  TempDir dir;
  ScriptedDesktop desktop;
  std::unique_ptr<Program> program;
};

}  // namespace morvane
