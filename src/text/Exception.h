// Errors of the system. Every error that reaches the application's error box
// is an Exception; its message is shown as it stands.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  [[nodiscard]] std::string Message() const { return what(); }
};

// A text that is not the date, time or number it should be.
class ConvertError : public Exception {
 public:
  using Exception::Exception;
};
