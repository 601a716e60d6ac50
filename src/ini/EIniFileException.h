// A settings file that cannot be written: "%s に書き込めません".
#pragma once

#include "common/Exception.h"

class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};
