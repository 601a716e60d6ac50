// A settings file that cannot be written: "%s に書き込めません".
#pragma once

#include <stdexcept>
#include <string>

class SettingsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error for the settings file at the full path fileName.
[[nodiscard]] inline SettingsFileError CannotWrite(const std::string& fileName) {
  return SettingsFileError(fileName + " に書き込めません");
}
