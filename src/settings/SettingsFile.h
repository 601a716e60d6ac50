// The settings record bound to its file: the file beside the program file,
// named after it with ".ini" (or, where the program cannot write, the same
// name in the user's settings folder), one section named after the program
// file.
// Reads all settings when constructed; SaveToIni writes back what differs.
#pragma once

#include <string>

#include "settings/Settings.h"

class SettingsFile : public Settings {
 public:
  // programFilePath: full path of the running program file.
  // userSettingsFolder: where the settings go when the program's folder
  // cannot take them; empty keeps them beside the program in any case.
  explicit SettingsFile(std::string programFilePath, std::string userSettingsFolder = {});

  void InitDefaults() override;
  virtual void SetIniFileName(const std::string& value) { FIniFileName = value; }
  [[nodiscard]] virtual std::string GetIniFileName() const { return FIniFileName; }
  virtual void SetSection(const std::string& value) { FSection = value; }
  [[nodiscard]] virtual std::string GetSection() const { return FSection; }
  [[nodiscard]] bool InUserSettingsFolder() const { return FInUserSettingsFolder; }

  // Reads the fifteen settings through the record's own setters, so that no
  // side effect of a subclass runs.
  void LoadFromIni();
  // Writes, all in one replacement of the file, every setting whose value
  // in the file differs and that changed since the last load or save or is
  // missing from the file: another copy of the program may have saved the
  // others meanwhile. Throws SettingsFileError when the file cannot be
  // written, or could not be read at the last load; the file then stays as
  // it was.
  void SaveToIni();

 private:
  void KeepAsInFile();

  // The settings as the last load or save left them in the file.
  Settings FInFile;
  std::string FProgramFilePath;
  std::string FUserSettingsFolder;
  std::string FIniFileName;
  std::string FSection;
  bool FInUserSettingsFolder = false;
  bool FUnreadableAtLoad = false;
};
