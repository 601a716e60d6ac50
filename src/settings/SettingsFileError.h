// A settings file that cannot be written: texts::error::NotWritable.
#pragma once

#include <stdexcept>
#include <string>

#include "text/Texts.h"

namespace morvane {

class SettingsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error for the settings file at the full path fileName.
[[nodiscard]] inline SettingsFileError CannotWrite(const std::string& fileName) {
  return SettingsFileError(texts::error::NotWritable(fileName));
}

}  // namespace morvane
