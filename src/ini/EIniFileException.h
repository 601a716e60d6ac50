// A settings file that cannot be written: "%s に書き込めません".
#pragma once

#include <string>

#include "common/Exception.h"

class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// The error for the settings file at the full path fileName.
[[nodiscard]] inline EIniFileException CannotWrite(const std::string& fileName) {
  return EIniFileException(fileName + " に書き込めません");
}
