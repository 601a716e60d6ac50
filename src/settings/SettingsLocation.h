// Where the settings file lies. A portable program keeps it beside the
// program file, named after it (or after the timer the command line names);
// a program installed for all users cannot write there, so it keeps the file
// under the same name in the user's own settings folder instead.
#pragma once

#include <functional>
#include <string>

namespace morvane {

struct SettingsLocation {
  std::string iniFileName;  // full path
  std::string section;      // the file's name without ".ini"
  bool inUserSettingsFolder = false;
};

// The program file's name up to the last "." of the name: the name of the
// program's own settings file and section.
[[nodiscard]] std::string ProgramFileStem(const std::string& programFilePath);

// "<name>.ini" beside the program when a settings file already lies there or
// the program's folder takes new files; otherwise in the folder
// userSettingsFolder gives. It is asked only then: finding it may load much
// of the system. An empty answer or none (the desktop knows no such folder)
// keeps the file beside the program. name: a file name without a folder.
[[nodiscard]] SettingsLocation LocateSettings(
    const std::string& programFilePath, const std::string& name,
    const std::function<std::string()>& userSettingsFolder);
// The program's own settings: named after ProgramFileStem.
[[nodiscard]] SettingsLocation LocateSettings(
    const std::string& programFilePath, const std::function<std::string()>& userSettingsFolder);

// Whether this process may create a file in folder: what the system allows
// it, root and read-only mounts included, not what the mode bits say.
[[nodiscard]] bool CanCreateFilesIn(const std::string& folder);

}  // namespace morvane
