// The settings file: beside the program file, named after it with ".ini" (or,
// where the program cannot write, the same name in the user's settings
// folder), one section named after the program file.
#pragma once

#include <functional>
#include <string>

#include "settings/Settings.h"
#include "settings/SettingsLocation.h"

namespace morvane {

class SettingsFile {
 public:
  // programFilePath: full path of the running program file.
  // userSettingsFolder: gives where the settings go when the program's
  // folder cannot take them, asked only then; none or an empty answer keeps
  // them beside the program in any case.
  explicit SettingsFile(const std::string& programFilePath,
                        const std::function<std::string()>& userSettingsFolder = {});
  // The file found already (LocateSettings).
  explicit SettingsFile(const SettingsLocation& location);
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  [[nodiscard]] const std::string& IniFileName() const { return iniFileName_; }
  [[nodiscard]] const std::string& Section() const { return section_; }
  [[nodiscard]] bool InUserSettingsFolder() const { return inUserSettingsFolder_; }

  // Reads the settings; a missing key or file gives the default.
  [[nodiscard]] Settings Load();
  // Writes, all in one replacement of the file, every setting whose value
  // in the file differs and that changed since the last load or save, or
  // whose key is missing or does not read as its type: another copy of the
  // program may have saved the others meanwhile. Throws SettingsFileError when the file cannot be
  // written, or could not be read at the last load; the file then stays as
  // it was.
  void Save(const Settings& settings);

 private:
  // The settings as the last load or save left them in the file.
  Settings inFile_;
  std::string iniFileName_;
  std::string section_;
  bool inUserSettingsFolder_ = false;
  bool unreadableAtLoad_ = false;
};

}  // namespace morvane
