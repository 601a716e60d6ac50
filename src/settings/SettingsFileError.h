// A settings file that cannot be written: "%s に書き込めません".
#pragma once

#include <string>

#include "text/Exception.h"

class SettingsFileError : public Exception {
 public:
  using Exception::Exception;
};

// The error for the settings file at the full path fileName.
[[nodiscard]] inline SettingsFileError CannotWrite(const std::string& fileName) {
  return SettingsFileError(fileName + " に書き込めません");
}
