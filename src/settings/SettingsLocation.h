// Where the settings file lies. A portable program keeps it beside the
// program file, named after it; a program installed for all users cannot
// write there, so it keeps the file under the same name in the user's own
// settings folder instead.
#pragma once

#include <functional>
#include <string>

namespace morvane {

struct SettingsLocation {
  std::string iniFileName;  // full path
  std::string section;      // the program file's name without its extension
  bool inUserSettingsFolder = false;
};

// Beside the program when a settings file already lies there or the program's
// folder takes new files; otherwise in the folder userSettingsFolder gives.
// It is asked only then: finding it may load much of the system. An empty
// answer or none (the desktop knows no such folder) keeps the file beside the
// program.
[[nodiscard]] SettingsLocation LocateSettings(
    const std::string& programFilePath, const std::function<std::string()>& userSettingsFolder);

// Whether this process may create a file in folder: what the system allows
// it, root and read-only mounts included, not what the mode bits say.
[[nodiscard]] bool CanCreateFilesIn(const std::string& folder);

}  // namespace morvane
